#pragma once

#include <QDate>

#include <functional>
#include <string>

#include "exchange/icalendar_import.h"
#include "events/event_entry.h"

namespace vorundix {

class EventList;
class EventsFile;

// Exit codes of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;  // refused, or a file could not be read or written
inline constexpr int kExitUsage = 2;

// What a command came to: the exit code and what it prints.
struct CommandOutcome {
    int exitCode = kExitOk;
    std::string output;
    std::string error;
};

// Called now and then during a long change, so that whoever waits for it knows it goes on.
using ProgressReport = std::function<void()>;

// Adds one event as "Save Event" does: the same checks in the same order, "No description"
// for an empty text, then one save. A refusal gives the Events Manager's message.
// `today` places a monthly rule's nearest date text.
CommandOutcome addEvent(EventList& list, EventsFile& file, EventEntry entry, char separator,
                        QDate today);

// Adds every event of the calendar that is not in the list yet (same date text and
// description), with one save; tells how many were added, already there and skipped, which
// added ones had their notice cut, and why each skipped one could not come in. `progress`, when
// given, is called as it goes.
CommandOutcome importEvents(EventList& list, EventsFile& file, const CalendarImport& calendar,
                            char separator, const ProgressReport& progress, QDate today);

// Every event, one line each: date text, notice, description, separated by tabs; a fourth
// column only for a row with a rule (in words, and "ended" once it has ended by `today`) or a
// first year ("since 1986", "born 1986").
std::string listText(const EventList& list, QDate today);

// The reminders of `day` as the alert window words them, one item per line.
std::string dueText(const EventList& list, QDate day);

}  // namespace vorundix
