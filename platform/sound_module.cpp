// The sound output on Qt Multimedia, built as a module that the program loads at its first
// sound; test programs link it in directly.
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

#include "platform/wave_player.h"

namespace vorundix {

namespace {

class SoundEffectPlayer : public WavePlayer {
public:
    void play(const QString& file) override
    {
        m_sound.stop();
        m_sound.setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
        m_sound.play();  // plays once loaded
    }
    void stop() override { m_sound.stop(); }

private:
    QSoundEffect m_sound;
};

}  // namespace

}  // namespace vorundix

extern "C" __attribute__((visibility("default"))) vorundix::WavePlayer*
vorundix_create_wave_player()
{
    return new vorundix::SoundEffectPlayer;
}
