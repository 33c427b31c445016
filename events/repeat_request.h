#pragma once

#include <QDate>

#include <optional>
#include <string>

#include "events/event_entry.h"
#include "events/repeat_rule.h"

namespace vorundix {

// What the user asks of a new event's repeat beyond its kind, from the command line or the
// Events Manager's repeat dialog.
struct RepeatRequest {
    int interval = 1;            // every N weeks or months
    std::optional<QDate> from;   // the first day (weekly) or month (monthly) it counts from
    int ordinal = 0;             // monthly on the 1st-4th or last (-1) `weekday`; 0 for none
    int weekday = 0;             // 1 = Monday .. 7 = Sunday
    bool lastDay = false;        // monthly on the month's last day
    std::optional<QDate> until;  // the last day it may fall on

    bool asksNothing() const
    {
        return interval == 1 && !from && ordinal == 0 && !lastDay && !until;
    }
};

// The rule a checked entry repeats by, or the message that names what cannot be and what can.
struct RepeatOutcome {
    std::optional<RepeatRule> rule;  // none where the entry's kind says it all
    std::string error;
};

// Why a yearly entry cannot count from `year`, naming the year and what may be; none when it can.
std::optional<std::string> checkSince(const EventEntry& entry, int year, QDate today);

// The entry's day or weekday is the rule's, unless the request names its own weekday; without
// `from` the rule counts from `today`.
RepeatOutcome repeatRuleFor(const EventEntry& entry, const RepeatRequest& request, QDate today);

}  // namespace vorundix
