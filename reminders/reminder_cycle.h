#pragma once

#include <QDate>
#include <QStringList>

#include <cstdint>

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
QStringList pendingMemoLines(const EventRow& row);

// A pending row as a menu lists it: its date text and its description, cut at 40 characters
// with "...".
QString pendingMenuText(const EventRow& row);

// The reminder cycle of one run: when the next check for pending events is due, which row the
// still-pending window shows, and which day the reminders on screen belong to.
class ReminderCycle {
public:
    // Records the start: the day and the tick from which the check interval counts.
    ReminderCycle(const TickCounter& ticks, QDate today);

    uint32_t CheckStartTick = 0;  // tick from which the check interval counts
    QDate ReminderDate;           // day the reminders on screen were computed for
    int PendingRow = -1;          // row shown in the still-pending window
    bool AlertShown = false;      // the alert window has had its first showing

    // The check interval counts again from now.
    void restartCheckCount();
    // The pending check: once the interval has passed, the last pending row in list order
    // becomes `PendingRow` and is returned; otherwise -1 and nothing changes.
    int pendingCheck(const EventList& events, const Settings& settings);
    // Stores the user's answer for the row shown; a row the list no longer holds is left alone.
    void answerPending(EventList& events, const std::string& flag) const;

    // Only a later date is a new day: a clock set back is not.
    bool isNewDay(QDate today) const { return today > ReminderDate; }
    // True for the showing that plays the sound; the next ones are not first.
    bool firstShowing();

private:
    const TickCounter& m_ticks;
};

}  // namespace vorundix
