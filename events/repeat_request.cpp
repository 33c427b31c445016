#include "events/repeat_request.h"

#include <algorithm>

#include "events/date_text.h"
#include "platform/regional_settings.h"

namespace vorundix {

namespace {

RepeatOutcome refused(std::string message) { return {std::nullopt, std::move(message)}; }

// "Friday" -> 5 (Qt counts from Monday); 0 for none.
int qtWeekday(const std::string& name)
{
    const auto at = std::find(kDayNames.begin(), kDayNames.end(), name);
    return at == kDayNames.end() ? 0 : int(at - kDayNames.begin() + 6) % 7 + 1;
}

std::string isoText(QDate day) { return day.toString(Qt::ISODate).toStdString(); }

RepeatOutcome withEnd(std::optional<RepeatRule> rule, const RepeatRequest& request)
{
    if (!rule || !request.until)
        return {rule, {}};
    if (std::optional<RepeatRule> ending = rule->endingOn(*request.until))
        return {ending, {}};
    return refused("the end " + isoText(*request.until) + " comes before the first day, " +
                   isoText(rule->anchor()));
}

RepeatOutcome weeklyRule(const EventEntry& entry, const RepeatRequest& request, QDate from)
{
    if (request.ordinal != 0 || request.lastDay)
        return refused(
            "a weekly event falls on its weekday; the nth or last day is for "
            "monthly events");
    if (request.interval < 1 || request.interval > RepeatRule::kMaxWeeks)
        return refused("every " + std::to_string(request.interval) +
                       ": a weekly event repeats every 1 to " +
                       std::to_string(RepeatRule::kMaxWeeks) + " weeks");
    return withEnd(RepeatRule::weekly(request.interval, qtWeekday(entry.weekday), from), request);
}

RepeatOutcome monthlyRule(const EventEntry& entry, const RepeatRequest& request, QDate from)
{
    if (request.interval < 1 || request.interval > RepeatRule::kMaxMonths)
        return refused("every " + std::to_string(request.interval) +
                       ": a monthly event repeats every 1 to " +
                       std::to_string(RepeatRule::kMaxMonths) + " months");
    from = QDate(from.year(), from.month(), 1);  // counted by months
    std::optional<RepeatRule> rule;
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
    return withEnd(rule, request);
}

}  // namespace

RepeatOutcome repeatRuleFor(const EventEntry& entry, const RepeatRequest& request, QDate today)
{
    if (request.asksNothing())
        return {};
    const QDate from = request.from.value_or(today);
    switch (entry.kind) {
    case RecurrenceKind::Weekly: return weeklyRule(entry, request, from);
    case RecurrenceKind::Monthly: return monthlyRule(entry, request, from);
    case RecurrenceKind::Once: return refused("a single event does not repeat");
    case RecurrenceKind::Yearly: break;
    }
    return refused("a yearly event repeats every year, without an end");
}

}  // namespace vorundix
