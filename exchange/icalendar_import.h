#pragma once

#include <QByteArray>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "events/event_entry.h"

namespace vorundix {

struct SkippedEvent {
    std::string summary;
    std::string reason;
    std::string uid = {};
};

struct CalendarImport {
    std::optional<std::string> error;  // set when the text is not iCalendar at all
    std::vector<EventEntry> events;    // what rows can hold, checked as the Events Manager does
    std::vector<std::string> uids;     // each event's UID, in the same places
    std::vector<SkippedEvent> skipped;
    // The days of notice an event's alarm asked for, by its place in `events`, where that was
    // more than a row may hold and its notice was cut to the most.
    std::map<size_t, int> askedNotice;
};

// Reads an iCalendar file: each VEVENT that a row can hold becomes an entry, everything else
// is named with the reason it cannot come in.
CalendarImport readCalendar(const QByteArray& text);

}  // namespace vorundix
