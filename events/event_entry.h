#pragma once

#include <optional>
#include <string>

#include "events/date_text.h"

namespace vorundix {

// The years the Events Manager offers for a single event.
inline constexpr int kFirstYear = 2012;
inline constexpr int kLastYear = 2061;
// The last day of the month a Monthly event may fall on: every month has it.
inline constexpr int kLastMonthlyDay = 28;
// The days of advance notice the Events Manager offers, and the most a weekly event may have.
inline constexpr int kMaxNotice = 364;
inline constexpr int kMaxWeeklyNotice = 6;
// The description an event is given when the user goes on without one.
inline constexpr char kNoDescription[] = "No description";

// A new event as whoever adds it gives it (the Events Manager's " Add New Event " group, the
// command line, an import), checked by the same rules; an empty text means nothing is selected.
struct EventEntry {
    RecurrenceKind kind = RecurrenceKind::Once;
    std::string day;        // "1".."31"
    std::string monthName;  // "January".."December"
    std::string weekday;    // "Monday".."Sunday"
    std::string year;       // kFirstYear..kLastYear
    std::string notice;     // "0"..kMaxNotice
    std::string description;
    // Beyond the four kinds, as stored: a RepeatRule's text and a SinceYear's; empty for none.
    std::string repeatRule = {};
    std::string since = {};
};

// Steps 1-5: the lists the kind needs; the first fault's message.
std::optional<std::string> checkSelections(const EventEntry& entry);
// Steps 8-10: the day against the calendar; the first fault's message.
std::optional<std::string> checkCalendar(const EventEntry& entry);
// The stored form of the entry's date, with the locale's separator.
std::string buildDateText(const EventEntry& entry, char separator);

// "7" -> "07"; "" stays "".
std::string dayText(const std::string& day);
// "January" -> "01"; "" or an unknown name -> "".
std::string monthNumber(const std::string& monthName);

}  // namespace vorundix
