#pragma once

#include <QDate>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

#include "events/event_list.h"
#include "events/event_row.h"
#include "events/settings.h"
#include "platform/platform.h"

namespace vorundix {

// The initial period of the display timer, kept while no duration applies.
inline constexpr uint32_t kInitialDisplayPeriod = 20000;

// True once `interval` milliseconds have passed since `startTick`; right across the wrap of
// the 32-bit tick counter.
inline bool checkIsDue(uint32_t nowTick, uint32_t startTick, uint32_t interval)
{
    return uint32_t(nowTick - startTick) >= interval;
}

// How long the still-pending window stays up: the chosen duration, but always ending 10 s
// before the next check is due. Unknown choices keep `previous`.
uint32_t displayPeriod(uint32_t pendingDuration, uint32_t checkInterval, uint32_t previous);

// The three lines the still-pending window shows for a row.
QStringList pendingLines(const EventRow& row, QDate today);

// A pending row as a menu lists it: its date text and its description, cut at 40 characters
// with "...".
QString pendingMenuText(const EventRow& row);

// How long a pending event may be put off, offered by the still-pending window's menu and by
// its notification.
struct SnoozeChoice {
    int minutes;
    const char* caption;
};
inline constexpr std::array<SnoozeChoice, 4> kSnoozeChoices{
    {{5, "In 5 minutes"}, {15, "In 15 minutes"}, {30, "In 30 minutes"}, {60, "In 1 hour"}}};

// The user's answer to the event in the still-pending window.
enum class PendingAnswer {
    Discard,  // not pending any more
    Later,    // stays pending, shown again at a later check
};

// The reminder cycle of one run: when the next check for pending events is due, which row the
// still-pending window shows, and which day the reminders on screen belong to.
class ReminderCycle {
public:
    // Records the start: the day and the tick from which the check interval counts.
    ReminderCycle(const TickCounter& ticks, QDate today);

    // The day the reminders on screen were worked out for.
    QDate reminderDate() const { return m_reminderDate; }
    void setReminderDate(QDate day) { m_reminderDate = day; }
    // The next showing of the alert window is a first one again, with the sound.
    void resetFirstShowing() { m_alertShown = false; }
    // False until the alert window's first showing of the day's reminders.
    bool alertShown() const { return m_alertShown; }
    // The row the still-pending window shows; -1 before any.
    int pendingRow() const { return m_pendingRow; }
    void setPendingRow(int row, const EventRow& shown);

    // The check interval counts again from now.
    void restartCheckCount();
    // The pending check: once the interval has passed, the last pending row in list order
    // becomes the pending row and is returned; otherwise -1 and nothing changes.
    // Rows `waiting` names (snoozed ones) are passed over.
    int pendingCheck(const EventList& events, const Settings& settings,
                     const std::function<bool(const EventRow&)>& waiting = {});
    // Stores the user's answer for the event shown, found by its content should the list have
    // been read again since; an event the list no longer holds is left alone.
    void answerPending(EventList& events, PendingAnswer answer) const;

    // Only a later date is a new day: a clock set back is not.
    bool isNewDay(QDate today) const { return today > m_reminderDate; }
    // True for the showing that plays the sound; the next ones are not first.
    bool firstShowing();

private:
    const TickCounter& m_ticks;
    uint32_t m_checkStartTick = 0;  // tick from which the check interval counts
    QDate m_reminderDate;
    int m_pendingRow = -1;
    EventRow m_pendingEvent;  // the row as it was shown
    bool m_alertShown = false;
};

}  // namespace vorundix
