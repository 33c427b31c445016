#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/wave_player.h"

class QObject;

namespace vorundix {

// Makes the player; empty when there is no sound output.
using PlayerMaker = std::function<std::unique_ptr<WavePlayer>()>;

// The sound output of a run, found at the first sound on another thread once the program has
// painted what it shows: loading the sound module with its audio libraries takes longer than
// showing a window, and the window that asks for the sound is not held up by it. What is asked
// for meanwhile plays once the output is there; only the latest request counts.
class DeferredSound {
public:
    // The output is looked for by then also when nothing paints.
    static constexpr std::chrono::milliseconds kLatestStart{100};

    // `find` runs on another thread.
    explicit DeferredSound(std::function<PlayerMaker()> find);
    ~DeferredSound();
    DeferredSound(const DeferredSound&) = delete;
    DeferredSound& operator=(const DeferredSound&) = delete;

    // Stops what plays and plays `file` once; an empty name only stops.
    void play(const QString& file);

private:
    void startFinding();
    void startFinder();
    void found(const PlayerMaker& make);

    std::function<PlayerMaker()> m_find;
    std::unique_ptr<WavePlayer> m_player;
    QString m_waiting;  // to play once the player is there
    bool m_finding = false;
    std::unique_ptr<QObject> m_receiver;  // takes what the finder found back to this thread
    std::jthread m_finder;                // last: joined before the receiver goes
};

}  // namespace vorundix
