/*
 * A scripted platform for tests: advance() steps the clock and the ticks together and polls each
 * driven timer whose owner still lives. Dialogs record what they were asked and answer from queues
 * filled beforehand, with a fixed answer when a queue is empty.
 */
#include "platform/fake_platform.h"

namespace vorundix {

FakePlatform::FakePlatform()
    : m_now(QDate(2026, 3, 10), QTime(9, 0)), m_regional(RegionalSettings::english())
{
}

void FakePlatform::advance(uint32_t ms)
{
    m_now = m_now.addMSecs(ms);
    // Unsigned arithmetic wraps at 2^32: 4294967000 plus 500 gives 204.
    m_ticks += ms;  // wraps like the real counter
    // a copy: a handler may add timers
    const std::vector<DrivenTimers> driven = m_drivenTimers;
    for (const DrivenTimers& timers : driven) {
        // The QPointer turns null once the owner is destroyed, and its callbacks are then skipped.
        if (timers.owner)
            timers.poll();
    }
}

void FakePlatform::driveTimers(QObject* owner, std::function<void()> poll,
                               std::function<int()> armedIn) const
{
    // Dead owners are pruned only here, on each registration.
    std::erase_if(m_drivenTimers, [](const DrivenTimers& t) { return !t.owner; });
    m_drivenTimers.push_back({owner, std::move(poll), std::move(armedIn)});
}

int FakePlatform::nextWakeUp() const
{
    int earliest = -1;
    for (const DrivenTimers& timers : m_drivenTimers) {
        // Timers armed in 30, -1 and 5 ms give 5.
        const int armed = timers.owner ? timers.armedIn() : -1;
        if (armed >= 0 && (earliest < 0 || armed < earliest))
            earliest = armed;
    }
    return earliest;
}

template <class T>
T FakePlatform::takeNext(std::deque<T>& queue, T fallback)
{
    if (queue.empty())
        return fallback;
    fallback = queue.front();
    queue.pop_front();
    return fallback;
}

void FakePlatform::setSoundFileExists(const std::string& name, bool exists)
{
    if (exists)
        m_soundFiles.insert(name);
    else
        m_soundFiles.erase(name);
}

Answer FakePlatform::message(MessageIcon icon, const QString& caption, const QString& text,
                             MessageButtons buttons)
{
    m_messages.push_back({icon, caption, text, buttons});
    // With nothing queued, an Ok box answers Ok and a Yes/No box answers Closed, as if dismissed.
    const Answer fallback = buttons == MessageButtons::Ok ? Answer::Ok : Answer::Closed;
    return takeNext(m_answers, fallback);
}

QStringList FakePlatform::messageTexts() const
{
    QStringList texts;
    for (const Message& m : m_messages)
        texts << m.text;
    return texts;
}

std::optional<QString> FakePlatform::inputBox(const QString& caption, const QString& prompt,
                                              const QString&)
{
    // An input box is recorded as an Ok message with no icon, so tests see its prompt in
    // messages().
    m_messages.push_back({MessageIcon::None, caption, prompt, MessageButtons::Ok});
    return takeNext<std::optional<QString>>(m_texts, std::nullopt);
}

std::optional<uint32_t> FakePlatform::chooseColour(uint32_t)
{
    return takeNext<std::optional<uint32_t>>(m_colours, std::nullopt);
}

std::optional<QString> FakePlatform::openFileName(const QString& title, const QString& filter)
{
    // Open and save dialogs share the title, filter and answer lists, in call order.
    m_fileDialogTitles << title;
    m_fileDialogFilters << filter;
    return takeNext<std::optional<QString>>(m_fileNames, std::nullopt);
}

std::optional<QString> FakePlatform::saveFileName(const QString& title, const QString& filter,
                                                  const QString&)
{
    m_fileDialogTitles << title;
    m_fileDialogFilters << filter;
    return takeNext<std::optional<QString>>(m_fileNames, std::nullopt);
}

}  // namespace vorundix
