/*
 * Checks a new event's selections and its day against the calendar, returning the first fault's
 * message or nothing, and builds the event's stored date text. checkSelections looks only at which
 * fields the kind needs filled. checkCalendar turns the day and month name into numbers and
 * applies the month lengths, using the year only for a Once event in February. buildDateText lays
 * the parts out at the positions classifyDateText reads them from.
 */
#include "events/event_entry.h"

#include <QDate>

#include <array>

#include "platform/regional_settings.h"

namespace vorundix {

namespace {

// Returns the name's one-based position in kMonthNames, or 0 when it is not there; no month-length
// rule matches 0.
int monthIndex(const std::string& name)
{
    for (size_t i = 0; i < kMonthNames.size(); ++i) {
        if (name == kMonthNames[i])
            return int(i) + 1;
    }
    return 0;
}

bool isThirtyDayMonth(int month) { return month == 4 || month == 6 || month == 9 || month == 11; }

// An empty text reads as 0, so an empty notice passes the weekly limit.
int toInt(const std::string& text) { return text.empty() ? 0 : std::stoi(text); }

std::optional<std::string> checkOnceDate(int day, int month, const EventEntry& entry)
{
    if (isThirtyDayMonth(month) && day > 30)
        return "There are only 30 days in the month " + entry.monthName + ".";
    if (month == 2) {
        // The year decides: day 29 passes for "2024" but gives the 28-day message for "2026".
        const bool leap = QDate::isLeapYear(toInt(entry.year));
        if (!leap && day > 28)
            return "There are only 28 days in February of the year " + entry.year + ".";
        if (leap && day > 29)
            return "There are only 29 days in February of the year " + entry.year + ".";
    }
    return std::nullopt;
}

std::optional<std::string> checkYearlyDate(int day, int month, const EventEntry& entry)
{
    if (isThirtyDayMonth(month) && day > 30)
        return "There are only 30 days in the month " + entry.monthName +
               " so\rdays later than the 30th can not repeat yearly.";
    // Day 29 is refused even though leap years have it, because a yearly event must fall in every
    // year.
    if (month == 2 && day > 28)
        return "February has only 28 days in a normal year so\rdays later than the 28th can not "
               "repeat yearly.";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> checkSelections(const EventEntry& e)
{
    switch (e.kind) {
    case RecurrenceKind::Once:
        if (e.day.empty() || e.monthName.empty() || e.year.empty())
            return "A valid date  (day-month-year)  must be associated with each event.";
        break;
    case RecurrenceKind::Monthly:
        if (e.day.empty())
            return "A date  (day)  must be associated with each event.";
        break;
    case RecurrenceKind::Weekly:
        if (e.weekday.empty())
            return "A day name must be associated with each event.";
        if (toInt(e.notice) > kMaxWeeklyNotice)
            return "Advance notice can not exceed 6 days for weekly events.";
        break;
    case RecurrenceKind::Yearly:
        if (e.day.empty() || e.monthName.empty())
            return "A date  (day and month)  must be associated with each event.";
        break;
    }
    return std::nullopt;
}

std::optional<std::string> checkCalendar(const EventEntry& e)
{
    const int day = toInt(e.day);
    const int month = monthIndex(e.monthName);
    switch (e.kind) {
    case RecurrenceKind::Once: return checkOnceDate(day, month, e);
    case RecurrenceKind::Monthly:
        // Day "29" is refused; 28 is the last day that every month has.
        if (day > kLastMonthlyDay)
            return "Some months have less than 31, 30 or 29 days.\rDays later than the 28th can "
                   "not repeat monthly.";
        break;
    case RecurrenceKind::Yearly: return checkYearlyDate(day, month, e);
    case RecurrenceKind::Weekly: break;
    }
    return std::nullopt;
}

std::string dayText(const std::string& day) { return day.size() == 1 ? "0" + day : day; }

std::string monthNumber(const std::string& monthName)
{
    const int month = monthIndex(monthName);
    if (month == 0)
        return {};
    return (month < 10 ? "0" : "") + std::to_string(month);
}

std::string buildDateText(const EventEntry& e, char separator)
{
    const std::string s(1, separator);
    switch (e.kind) {
    // With "/", day "8", "March" and "2026" give "08/03/2026". Monthly gives "08/xx/xx : Monthly",
    // whose "xx" and "xx :" classifyDateText finds at positions 3 and 6.
    case RecurrenceKind::Once: return dayText(e.day) + s + monthNumber(e.monthName) + s + e.year;
    case RecurrenceKind::Monthly: return dayText(e.day) + s + "xx" + s + "xx : Monthly";
    case RecurrenceKind::Yearly:
        return dayText(e.day) + s + monthNumber(e.monthName) + s + "xx : Yearly";
    case RecurrenceKind::Weekly: break;
    }
    // A weekly text has no separator at all: "Monday : Weekly".
    return e.weekday + " : Weekly";
}

}  // namespace vorundix
