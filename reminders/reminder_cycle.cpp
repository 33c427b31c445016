#include "reminders/reminder_cycle.h"

#include "reminders/pending_cycle.h"

namespace vorundix {

ReminderCycle::ReminderCycle(const TickCounter& ticks, QDate today)
    : CheckStartTick(ticks.ticks()), ReminderDate(today), m_ticks(ticks)
{
}

void ReminderCycle::restartCheckCount() { CheckStartTick = m_ticks.ticks(); }

int ReminderCycle::pendingCheck(const EventList& events, const Settings& settings)
{
    if (!checkIsDue(m_ticks.ticks(), CheckStartTick, settings.CheckInterval))
        return -1;
    for (int row = events.scanCount() - 1; row >= 0; --row) {
        if (events.row(row).isPending()) {
            PendingRow = row;
            return row;
        }
    }
    return -1;
}

void ReminderCycle::answerPending(EventList& events, const std::string& flag) const
{
    // The list may have been reloaded since the window was filled; never write past it.
    if (PendingRow >= 0 && PendingRow < events.scanCount())
        events.SetPendingFlag(PendingRow, flag);
}

bool ReminderCycle::firstShowing()
{
    if (AlertShown)
        return false;
    AlertShown = true;
    return true;
}

}  // namespace vorundix
