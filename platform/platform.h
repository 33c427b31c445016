#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/regional_settings.h"

class QObject;

namespace vorundix {

inline constexpr char kApplicationTitle[] = "Vorundix";

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

// Milliseconds since boot, wrapping at 2^32; elapsed times are unsigned differences.
class TickCounter {
public:
    virtual ~TickCounter() = default;
    virtual uint32_t ticks() const = 0;
    // A counter that is stepped rather than running (the scripted one of the tests) drives the
    // timers that count on it: after each step it calls `poll`, and `armedIn` says when they
    // next want to wake (-1: not at all); both end with `owner`. The system's counter runs by
    // itself, and the timers' own system timer follows it.
    virtual void driveTimers(QObject* /*owner*/, std::function<void()> /*poll*/,
                             std::function<int()> /*armedIn*/) const
    {
    }
};

enum class MessageIcon { None, Information, Warning, Error, Question, Critical };
// Yes and No boxes answer No to Esc; Enter presses Yes, or No where losing something rides on Yes.
enum class MessageButtons { Ok, YesNo, YesNoDefaultNo };
enum class Answer { Ok, Yes, No, Closed };

// Every question and message goes through here, so tests can answer them.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Answer message(MessageIcon icon, const QString& caption, const QString& text,
                           MessageButtons buttons) = 0;
    virtual std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                            const QString& value) = 0;
    // Colours are 0x00BBGGRR.
    virtual std::optional<uint32_t> chooseColour(uint32_t initial) = 0;
    // Filters are Qt file-dialog filters, e.g. "Sound files (wav) (*.wav)".
    virtual std::optional<QString> openFileName(const QString& title, const QString& filter) = 0;
    virtual std::optional<QString> saveFileName(const QString& title, const QString& filter,
                                                const QString& suggested) = 0;
};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void beep() = 0;
    // Asynchronous; a new sound stops the one before. Empty, missing or unplayable: silence.
    virtual void playWave(const std::string& name) = 0;
    // Whether playWave would find the file: the same look-up.
    virtual bool soundFileExists(const std::string& name) const = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a local file or a web address with the desktop's viewer.
    virtual void open(const QString& fileOrAddress) = 0;
};

// Everything the program asks of the operating system.
class Platform : public Clock,
                 public TickCounter,
                 public Dialogs,
                 public SoundOutput,
                 public Shell {
public:
    virtual RegionalSettings regionalSettings() const = 0;
    // Where Events.dat lives.
    virtual QString programDirectory() const = 0;
    virtual QString executableDirectory() const = 0;
    // Where run state that changes daily is kept (not the events); empty: nowhere.
    virtual QString stateDirectory() const = 0;
    // The user's autostart folder, and the system's in the order they are looked in.
    virtual QString userAutostartDirectory() const = 0;
    virtual QStringList systemAutostartDirectories() const = 0;
    // False where the desktop has no status area for the tray icon.
    virtual bool hasNotificationArea() const = 0;
};

}  // namespace vorundix
