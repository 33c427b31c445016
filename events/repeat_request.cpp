/*
 * Turns a user's repeat request for a new event into a RepeatRule, or into a message naming what
 * is refused and what is allowed. repeatRuleFor checks the first day, then by the entry's kind
 * hands off to weeklyRule or monthlyRule, which check the interval and shape and build the rule.
 * withEnd then attaches the asked end. checkSince separately checks a yearly event's first year
 * against today.
 */
#include "events/repeat_request.h"

#include <algorithm>

#include "events/date_text.h"
#include "events/row_repeat.h"
#include "platform/regional_settings.h"

namespace vorundix {

namespace {

RepeatOutcome refused(std::string message) { return {std::nullopt, std::move(message)}; }

std::string isoText(QDate day) { return day.toString(Qt::ISODate).toStdString(); }

// A rule that would end before its next day from today reminds of nothing: refused.
RepeatOutcome withEnd(std::optional<RepeatRule> rule, const RepeatRequest& request, QDate today)
{
    if (!rule || !request.until)
        return {rule, {}};
    const QDate next = rule->nextOnOrAfter(std::max(today, rule->anchor()));
    // endingOn gives nothing for an end before the anchor, and hasEndedBy(today) refuses an end
    // that leaves nothing from today on. Example: a weekly rule anchored on day A, with today A+2
    // and the end A+6: the next day is A+7, past the end, so the request is refused as ending
    // before its next day, A+7.
    if (std::optional<RepeatRule> ending = rule->endingOn(*request.until);
        ending && !ending->hasEndedBy(today))
        return {ending, {}};
    const bool beforeFirst = next == rule->anchor();
    return refused("the end " + isoText(*request.until) + " comes before " +
                   (beforeFirst ? "the first day, " : "its next day, ") + isoText(next));
}

RepeatOutcome weeklyRule(const EventEntry& entry, const RepeatRequest& request, QDate from,
                         QDate today)
{
    if (request.ordinal != 0 || request.lastDay)
        return refused(
            "a weekly event falls on its weekday; the nth or last day is for "
            "monthly events");
    if (request.interval < 1 || request.interval > RepeatRule::kMaxWeeks)
        return refused("every " + std::to_string(request.interval) +
                       ": a weekly event repeats every 1 to " +
                       std::to_string(RepeatRule::kMaxWeeks) + " weeks");
    return withEnd(RepeatRule::weekly(request.interval, qtWeekdayNamed(entry.weekday), from),
                   request, today);
}

RepeatOutcome monthlyRule(const EventEntry& entry, const RepeatRequest& request, QDate from,
                          QDate today)
{
    if (request.interval < 1 || request.interval > RepeatRule::kMaxMonths)
        return refused("every " + std::to_string(request.interval) +
                       ": a monthly event repeats every 1 to " +
                       std::to_string(RepeatRule::kMaxMonths) + " months");
    // Counting from the month's 1st makes the anchor this month's occurrence even when it falls
    // before the asked day: with day 10 asked from the 15th, the anchor is that month's 10th, not
    // the next month's.
    from = QDate(from.year(), from.month(), 1);  // counted by months
    std::optional<RepeatRule> rule;
    // A last day wins over an ordinal weekday, which wins over the entry's own day; atoi gives 0
    // for a non-number, which monthlyDay refuses.
    if (request.lastDay)
        rule = RepeatRule::monthlyLastDay(request.interval, from);
    else if (request.ordinal != 0)
        rule = RepeatRule::monthlyWeekday(request.interval, request.ordinal, request.weekday, from);
    else
        rule = RepeatRule::monthlyDay(request.interval, std::atoi(entry.day.c_str()), from);
    if (!rule)
        return refused(
            "a monthly event falls on a day from 1 to 28, on the 1st, 2nd, 3rd, 4th "
            "or last weekday, or on the last day");
    return withEnd(rule, request, today);
}

}  // namespace

std::optional<std::string> checkSince(const EventEntry& entry, int year, QDate today)
{
    const std::string asked = "since " + std::to_string(year) + ": ";
    if (entry.kind != RecurrenceKind::Yearly)
        return asked + "only a yearly event counts its years";
    if (year < SinceYear::kFirst || year > SinceYear::kLast)
        return asked + "the first year is from " + std::to_string(SinceYear::kFirst) + " to " +
               std::to_string(SinceYear::kLast);
    // the year the event next falls in, from today
    const QDate thisYear(today.year(), std::atoi(monthNumber(entry.monthName).c_str()),
                         std::atoi(entry.day.c_str()));
    // An invalid date, such as an unread month or a day the year lacks, counts as next year.
    // Example: an event in March and today in June of year Y give Y+1, so since Y+2 is refused.
    const int next = thisYear.isValid() && thisYear >= today ? today.year() : today.year() + 1;
    if (year > next)
        return asked + "the first year is at the latest " + std::to_string(next) +
               ", the year the event next falls in";
    return std::nullopt;
}

RepeatOutcome repeatRuleFor(const EventEntry& entry, const RepeatRequest& request, QDate today)
{
    if (request.asksNothing())
        return {};
    const QDate from = request.from.value_or(today);
    // the stored form writes four-digit years, and a rule counts some months ahead of its start
    const QDate latest = RepeatRule::lastDay().addMonths(-RepeatRule::kMaxMonths);
    // This is the same limit anchoredFrom keeps, checked here so that the refusal names the latest
    // start.
    if (from > latest)
        return refused("the first day " + isoText(from) + " is too far ahead: a repeat starts " +
                       "on " + isoText(latest) + " at the latest");
    // Only weekly and monthly entries take a rule; once and yearly entries that ask for anything
    // are refused.
    switch (entry.kind) {
    case RecurrenceKind::Weekly: return weeklyRule(entry, request, from, today);
    case RecurrenceKind::Monthly: return monthlyRule(entry, request, from, today);
    case RecurrenceKind::Once: return refused("a single event does not repeat");
    case RecurrenceKind::Yearly: break;
    }
    return refused("a yearly event repeats every year, without an end");
}

}  // namespace vorundix
