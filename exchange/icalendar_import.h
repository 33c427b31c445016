#pragma once

#include <QByteArray>

#include <optional>
#include <string>
#include <vector>

#include "events/event_entry.h"

namespace vorundix {

struct SkippedEvent {
    std::string summary;
    std::string reason;
};

struct CalendarImport {
    std::optional<std::string> error;  // set when the text is not iCalendar at all
    std::vector<EventEntry> events;    // what rows can hold, checked as the Events Manager does
    std::vector<SkippedEvent> skipped;
};

// Reads an iCalendar file: each VEVENT that a row can hold becomes an entry, everything else
// is named with the reason it cannot come in.
CalendarImport readCalendar(const QByteArray& text);

}  // namespace vorundix
