#pragma once

#include <QStringList>

#include <cstdint>

#include "events/event_row.h"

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

}  // namespace vorundix
