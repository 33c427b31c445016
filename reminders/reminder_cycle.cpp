#include "reminders/reminder_cycle.h"

#include <array>

namespace vorundix {

uint32_t displayPeriod(uint32_t pendingDuration, uint32_t checkInterval, uint32_t previous)
{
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
    return checkInterval > duration ? duration : shortOfInterval;
}

QStringList pendingMemoLines(const EventRow& row)
{
    return {QStringLiteral("Action scheduled for:  ") + QString::fromStdString(row.DateText),
            QStringLiteral("Event description: "), QString::fromStdString(row.Description)};
}


QString pendingMenuText(const EventRow& row)
{
    constexpr qsizetype kLongest = 40;
    QString description = QString::fromStdString(row.Description);
    if (description.size() > kLongest)
        description = description.left(kLongest) + QStringLiteral("...");
    return QString::fromStdString(row.DateText) + QStringLiteral("  ") + description;
}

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
