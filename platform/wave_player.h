#pragma once

#include <QString>

namespace vorundix {

// Plays one wave file at a time. The real one lives in a module of its own with Qt Multimedia,
// which the program loads at the first sound rather than at every start.
class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    // Stops what plays and plays `file` once; a file it cannot decode stays silent.
    virtual void play(const QString& file) = 0;
    virtual void stop() = 0;
};

// The name of the module's factory: extern "C" WavePlayer* vorundix_create_wave_player().
inline constexpr char kWavePlayerModule[] = "vorundix-sound";
inline constexpr char kWavePlayerFactory[] = "vorundix_create_wave_player";

}  // namespace vorundix
