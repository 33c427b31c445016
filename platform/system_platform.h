#pragma once

#include <memory>

#include "platform/platform.h"

class QIcon;

namespace vorundix {

class DeferredSound;

// The real platform: Qt widgets for dialogs, the sound module for waves, the boot-time clock
// for ticks.
// Needs a QApplication.
class SystemPlatform : public Platform {
public:
    SystemPlatform();
    ~SystemPlatform() override;

    // The window icon of its message boxes: the program hands its windows their icon only
    // once the first screen is painted, and a box may come before that.
    void setDialogIcon(const QIcon& icon);

    QDateTime now() const override { return QDateTime::currentDateTime(); }
    uint32_t ticks() const override;

    Answer message(MessageIcon icon, const QString& caption, const QString& text,
                   MessageButtons buttons) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                    const QString& value) override;
    std::optional<uint32_t> chooseColour(uint32_t initial) override;
    std::optional<QString> openFileName(const QString& title, const QString& filter) override;
    std::optional<QString> saveFileName(const QString& title, const QString& filter,
                                        const QString& suggested) override;

    void beep() override;
    void playWave(const std::string& name) override;
    bool soundFileExists(const std::string& name) const override;
    void open(const QString& fileOrAddress) override;

    RegionalSettings regionalSettings() const override;
    QString programDirectory() const override;
    QString stateDirectory() const override;
    QString userAutostartDirectory() const override;
    QStringList systemAutostartDirectories() const override;
    QString executableDirectory() const override;
    bool hasNotificationArea() const override;

private:
    std::unique_ptr<DeferredSound> m_sound;  // at the first sound
    std::unique_ptr<QIcon> m_dialogIcon;
};

// Milliseconds of CLOCK_BOOTTIME cut to 32 bits.
uint32_t bootTimeTicks();

// Where Events.dat lives: beside the executable, or in the user's data folder when a
// system-wide install cannot be written.
QString programDirectoryFor(const QString& executableDir);

// Where a bare wave name is looked for: the current directory, beside the executable, then
// the installed sounds directory. A name with a directory part is taken as it is.
QString resolveSoundFile(const QString& name, const QString& executableDir);

}  // namespace vorundix
