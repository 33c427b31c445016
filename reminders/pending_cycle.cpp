#include "reminders/pending_cycle.h"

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

}  // namespace vorundix
