/*
 * Works out what the still-pending window shows and when, and keeps the cycle state that picks its
 * row. pendingCheck records both the chosen index and a copy of that row. answerPending later
 * finds the row again by that copy, because the rows may have moved since. firstShowing returns
 * true only once after each reset.
 */
#include "reminders/reminder_cycle.h"

#include <array>

#include "events/date_text.h"
#include "events/repeat_text.h"
#include "events/row_repeat.h"

namespace vorundix {

uint32_t displayPeriod(uint32_t pendingDuration, uint32_t checkInterval, uint32_t previous)
{
    // Choices 1 to 3 pick an entry of kDurations, and 4 means until just before the next check; 0
    // or anything above 4 keeps the timer's current period.
    if (pendingDuration < 1 || pendingDuration > 4)
        return previous;
    // An interval of 10 s or less leaves nothing to cut 10 s from; the window then stays up
    // for the timer's initial 20 s, still shorter than one 30-second check.
    const uint32_t shortOfInterval =
        checkInterval > 10000 ? checkInterval - 10000 : kInitialDisplayPeriod;
    constexpr std::array<uint32_t, 3> kDurations = {300000, 900000, 3600000};
    if (pendingDuration == 4)
        return shortOfInterval;
    const uint32_t duration = kDurations[pendingDuration - 1];
    // With choice 2 and a 600000 ms interval, 900000 is not shorter, so the result is 590000; with
    // a 3600000 ms interval, 900000 is kept.
    return checkInterval > duration ? duration : shortOfInterval;
}

QStringList pendingLines(const EventRow& row, QDate today)
{
    std::string when = row.dateText;
    // The repeat words follow the date text after a comma, only when the row has a rule and the
    // words are not empty; they use the separator found in the date text.
    if (const std::optional<RepeatRule> rule = rowRule(row)) {
        if (const std::string words = repeatWords(*rule, dateTextSeparator(row.dateText));
            !words.empty())
            when += ", " + words;
    }
    return {QStringLiteral("Action scheduled for:  ") + QString::fromStdString(when),
            QStringLiteral("Event description: "),
            QString::fromStdString(row.description + countBy(row, today))};
}

QString pendingMenuText(const EventRow& row)
{
    constexpr qsizetype kLongest = 40;
    QString description = QString::fromStdString(row.description);
    if (description.size() > kLongest)
        description = description.left(kLongest) + QStringLiteral("...");
    return QString::fromStdString(row.dateText) + QStringLiteral("  ") + description;
}

ReminderCycle::ReminderCycle(const TickCounter& ticks, QDate today)
    : m_ticks(ticks), m_checkStartTick(ticks.ticks()), m_reminderDate(today)
{
}

void ReminderCycle::restartCheckCount() { m_checkStartTick = m_ticks.ticks(); }

int ReminderCycle::pendingCheck(const EventList& events, const Settings& settings,
                                const std::function<bool(const EventRow&)>& waiting)
{
    if (!checkIsDue(m_ticks.ticks(), m_checkStartTick, settings.checkInterval))
        return -1;
    for (int row = events.scanCount() - 1; row >= 0; --row) {
        // A row the predicate names is skipped, so an earlier pending row may be chosen instead;
        // an empty predicate skips none.
        if (events.row(row).isPending() && !(waiting && waiting(events.row(row)))) {
            setPendingRow(row, events.row(row));
            return row;
        }
    }
    return -1;
}

void ReminderCycle::setPendingRow(int row, const EventRow& shown)
{
    m_pendingRow = row;
    m_pendingEvent = shown;
}

void ReminderCycle::answerPending(EventList& events, PendingAnswer answer) const
{
    // Nothing has been shown yet, so there is no answer to store.
    if (m_pendingRow < 0)
        return;
    // The list may have been read again since the window was filled: its rows may have moved.
    const int row = events.findRow(
        m_pendingRow, [this](const EventRow& r) { return r.sameEvent(m_pendingEvent); });
    if (row >= 0)
        events.setPendingFlag(row, answer == PendingAnswer::Discard ? kNotPending : kPending);
}

bool ReminderCycle::firstShowing()
{
    if (m_alertShown)
        return false;
    m_alertShown = true;
    return true;
}

}  // namespace vorundix
