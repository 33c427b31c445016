#pragma once

#include <QPointer>

#include <deque>
#include <set>
#include <vector>

#include "platform/platform.h"

namespace vorundix {

// Scripted stand-in for the operating system: a steppable clock and tick counter, fixed
// regional settings, dialogs that answer from a queue and record what was asked, and
// recorded beeps, sounds and opened addresses.
class FakePlatform : public Platform {
public:
    struct Message {
        MessageIcon icon;
        QString caption;
        QString text;
        MessageButtons buttons;
    };

    FakePlatform();

    // Clock and ticks
    QDateTime now() const override { return m_now; }
    uint32_t ticks() const override { return m_ticks; }
    void setNow(const QDateTime& now) { m_now = now; }
    void setTicks(uint32_t ticks) { m_ticks = ticks; }
    // Moves the clock and the tick counter on together; the timers counting on it fire what
    // has fallen due, as the running program's would.
    void advance(uint32_t ms);
    void driveTimers(QObject* owner, std::function<void()> poll,
                     std::function<int()> armedIn) const override;
    // Milliseconds until the earliest of the driven timers wakes the program; -1 when none is
    // armed, so the program sleeps.
    int nextWakeUp() const;

    // Dialogs
    Answer message(MessageIcon icon, const QString& caption, const QString& text,
                   MessageButtons buttons) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                    const QString& value) override;
    std::optional<uint32_t> chooseColour(uint32_t initial) override;
    std::optional<QString> openFileName(const QString& title, const QString& filter) override;
    std::optional<QString> saveFileName(const QString& title, const QString& filter,
                                        const QString& suggested) override;
    // Unscripted message boxes answer Ok, or Closed when they ask Yes or No.
    void queueAnswer(Answer answer) { m_answers.push_back(answer); }
    void queueText(std::optional<QString> text) { m_texts.push_back(std::move(text)); }
    void queueColour(std::optional<uint32_t> colour) { m_colours.push_back(colour); }
    void queueFileName(std::optional<QString> name) { m_fileNames.push_back(std::move(name)); }
    const std::vector<Message>& messages() const { return m_messages; }
    QStringList messageTexts() const;
    const QStringList& fileDialogTitles() const { return m_fileDialogTitles; }
    const QStringList& fileDialogFilters() const { return m_fileDialogFilters; }
    void clearMessages() { m_messages.clear(); }

    // Sound and shell
    void beep() override { ++m_beeps; }
    void playWave(const std::string& name) override { m_played.push_back(name); }
    // The three built-in sounds exist until removed.
    bool soundFileExists(const std::string& name) const override
    {
        return m_soundFiles.count(name) > 0;
    }
    void setSoundFileExists(const std::string& name, bool exists);
    void open(const QString& fileOrAddress) override { m_opened << fileOrAddress; }
    int beeps() const { return m_beeps; }
    const std::vector<std::string>& played() const { return m_played; }
    const QStringList& opened() const { return m_opened; }

    // Places
    RegionalSettings regionalSettings() const override { return m_regional; }
    void setRegionalSettings(const RegionalSettings& settings) { m_regional = settings; }
    QString programDirectory() const override { return m_programDirectory; }
    QString executableDirectory() const override { return m_programDirectory; }
    void setProgramDirectory(const QString& dir) { m_programDirectory = dir; }
    // Empty until set: nothing remembered between runs.
    QString stateDirectory() const override { return m_stateDirectory; }
    void setStateDirectory(const QString& dir) { m_stateDirectory = dir; }
    QString userAutostartDirectory() const override { return m_userAutostart; }
    QStringList systemAutostartDirectories() const override { return m_systemAutostart; }
    void setAutostartDirectories(const QString& user, const QStringList& system)
    {
        m_userAutostart = user;
        m_systemAutostart = system;
    }
    bool hasNotificationArea() const override { return m_notificationArea; }
    void setNotificationArea(bool present) { m_notificationArea = present; }

private:
    template <class T>
    static T takeNext(std::deque<T>& queue, T fallback);

    struct DrivenTimers {
        QPointer<QObject> owner;
        std::function<void()> poll;
        std::function<int()> armedIn;
    };

    QDateTime m_now;
    uint32_t m_ticks = 1000;
    mutable std::vector<DrivenTimers> m_drivenTimers;
    RegionalSettings m_regional;
    QString m_programDirectory;
    QString m_stateDirectory;
    QString m_userAutostart;
    QStringList m_systemAutostart;
    bool m_notificationArea = true;
    std::deque<Answer> m_answers;
    std::deque<std::optional<QString>> m_texts;
    std::deque<std::optional<uint32_t>> m_colours;
    std::deque<std::optional<QString>> m_fileNames;
    std::vector<Message> m_messages;
    QStringList m_fileDialogTitles;
    QStringList m_fileDialogFilters;
    int m_beeps = 0;
    std::vector<std::string> m_played;
    std::set<std::string> m_soundFiles = {"AttentionM.wav", "AttentionF.wav", "Solfami.wav"};
    QStringList m_opened;
};

}  // namespace vorundix
