/*
 * Ties a row's stored repeat rule and first year to its date text. A rule counts only where it
 * fits the date text's kind and day, and a first year only on a yearly row, so the two never apply
 * together. rowRule and rowSince apply these checks for the summary, the counts and the
 * descriptions below. entryRow goes the other way: it turns a checked entry into a row and drops a
 * rule that its plain date text already expresses.
 */
#include "events/row_repeat.h"

#include <charconv>

#include "events/date_text.h"
#include "events/event_entry.h"
#include "events/event_list.h"
#include "events/repeat_text.h"

namespace vorundix {

namespace {

// Appended to the year in the stored text, leading space included.
constexpr char kBirthdayWord[] = " birthday";

// The Monthly day a rule's nearest date text may have: its own day, the week of its ordinal,
// or the 28th (a later day is never written).
bool monthlyDayFits(const RepeatRule& rule, int day)
{
    switch (rule.kind()) {
    case RepeatRule::Kind::MonthlyDay: return day == rule.monthDay();
    case RepeatRule::Kind::MonthlyLastDay: return day == RepeatRule::kLastMonthDay;
    case RepeatRule::Kind::MonthlyWeekday:
        // A last weekday falls in the final seven days up to kLastMonthDay.
        if (rule.ordinal() == RepeatRule::kLast)
            return day > RepeatRule::kLastMonthDay - 7 && day <= RepeatRule::kLastMonthDay;
        // The nth weekday falls in days 7(n-1)+1 to 7n: the 2nd Tuesday gives 8..14.
        return day > 7 * (rule.ordinal() - 1) && day <= 7 * rule.ordinal();
    // Weekly rules are settled in ruleFitsDateText before this is reached.
    case RepeatRule::Kind::Weekly: return false;
    }
    return false;
}

}  // namespace

bool ruleFitsDateText(const RepeatRule& rule, const std::string& dateText)
{
    const DateTextParts parts = classifyDateText(dateText);
    if (rule.kind() == RepeatRule::Kind::Weekly)
        return parts.kind == RecurrenceKind::Weekly &&
               parts.weekday == sundayFirstOf(rule.weekday());
    if (parts.kind != RecurrenceKind::Monthly)
        return false;
    const std::optional<int> day = parseInt32(parts.dayText);
    return day && monthlyDayFits(rule, *day);
}

std::optional<RepeatRule> rowRule(const EventRow& row)
{
    if (row.repeatRule.empty())
        return std::nullopt;
    std::optional<RepeatRule> rule = RepeatRule::parse(row.repeatRule);
    // A rule text that does not parse also yields none.
    if (rule && !ruleFitsDateText(*rule, row.dateText))
        return std::nullopt;
    return rule;
}

namespace {

// Every week or month for good, from no later than the date text's own next day: the date
// text says it all, and the row stays one a copy that does not know rules reads whole.
bool addsNothing(const RepeatRule& rule, QDate today)
{
    const bool plainKind =
        rule.kind() == RepeatRule::Kind::Weekly || rule.kind() == RepeatRule::Kind::MonthlyDay;
    // Only a weekly or day-of-month rule, every single period, without end and starting no later
    // than its next date from today, is fully said by the date text.
    return plainKind && rule.interval() == 1 && !rule.until() && !rule.startsLaterThanFrom(today);
}

}  // namespace

EventRow entryRow(const EventEntry& entry, QDate today, char separator)
{
    std::optional<RepeatRule> rule = RepeatRule::parse(entry.repeatRule);
    if (rule && addsNothing(*rule, today))
        rule.reset();
    EventRow row = EventList::newEvent(rule ? nearestDateText(*rule, today, separator)
                                            : buildDateText(entry, separator),
                                       entry.notice, entry.description);
    if (rule)
        row.repeatRule = rule->text();
    // The first year is kept whatever the date text; rowSince ignores it unless the row is yearly.
    row.since = entry.since;
    return row;
}

std::string SinceYear::text() const
{
    return std::to_string(year) + (birthday ? kBirthdayWord : "");
}

std::optional<SinceYear> SinceYear::parse(const std::string& text)
{
    SinceYear since;
    const char* end = text.data() + text.size();
    const auto [rest, fault] = std::from_chars(text.data(), end, since.year);
    // Rejects text with no leading digits and years outside kFirst..kLast, which also turns away a
    // minus sign.
    if (fault != std::errc() || rest == text.data() || since.year < kFirst || since.year > kLast)
        return std::nullopt;
    const std::string_view tail(rest, size_t(end - rest));
    // After the digits, only nothing or exactly the birthday word is allowed: "1986 birthday"
    // parses, "1986 " does not.
    if (tail == kBirthdayWord)
        since.birthday = true;
    else if (!tail.empty())
        return std::nullopt;
    return since;
}

std::string sinceWords(const SinceYear& since)
{
    return (since.birthday ? "born " : "since ") + std::to_string(since.year);
}

std::optional<SinceYear> rowSince(const EventRow& row)
{
    if (row.since.empty() || classifyDateText(row.dateText).kind != RecurrenceKind::Yearly)
        return std::nullopt;
    return SinceYear::parse(row.since);
}

std::string countOn(const EventRow& row, int year)
{
    const std::optional<SinceYear> since = rowSince(row);
    // Nothing is counted in the first year itself or before it.
    if (!since || year <= since->year)
        return {};
    const std::string count = std::to_string(year - since->year);
    if (since->birthday)
        return " (turns " + count + ")";
    // With since 2001, the year 2002 gives " (1 year)" and 2026 gives " (25 years)".
    return " (" + count + (year - since->year == 1 ? " year)" : " years)");
}

std::string repeatSummary(const EventRow& row)
{
    if (const std::optional<RepeatRule> rule = rowRule(row))
        return repeatWords(*rule, dateTextSeparator(row.dateText));
    if (const std::optional<SinceYear> since = rowSince(row))
        return sinceWords(*since);
    return {};
}

std::string countBy(const EventRow& row, QDate today)
{
    const DateTextParts parts = classifyDateText(row.dateText);
    const std::optional<int> month = parseInt32(parts.monthText);
    const std::optional<int> day = parseInt32(parts.dayText);
    if (!rowSince(row) || !month || !day)
        return {};
    // 29 February counts in March of a common year, as the day it stands for has passed
    const bool ahead = *month > today.month() || (*month == today.month() && *day > today.day());
    return countOn(row, today.year() - (ahead ? 1 : 0));
}

std::string describedOn(const EventRow& row, QDate day)
{
    return row.description + countOn(row, day.year());
}

}  // namespace vorundix
