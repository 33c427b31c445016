/*
 * Turns a RepeatRule into the words shown for it: a plain date text of the nearest weekly or
 * monthly kind, and a phrase for what that date text cannot say. nearestDateText and
 * occurrenceDateText fill an EventEntry and hand it to buildDateText. repeatWords lists the
 * interval, the monthly weekday or last day, and the start and end, joined by commas.
 */
#include "events/repeat_text.h"

#include <algorithm>
#include <array>
#include <vector>

#include "events/date_text.h"
#include "events/event_entry.h"
#include "platform/regional_settings.h"

namespace vorundix {

namespace {

std::string ordinalWord(int ordinal)
{
    for (const OrdinalWord& word : kOrdinalWords) {
        if (word.ordinal == ordinal)
            return word.word;
    }
    // An ordinal not in kOrdinalWords gives an empty word.
    return {};
}

std::string every(int interval, const char* unit)
{
    return "every " + std::to_string(interval) + " " + unit;
}

}  // namespace

std::string nearestDateText(const RepeatRule& rule, QDate today, char separator)
{
    EventEntry entry;
    if (rule.kind() == RepeatRule::Kind::Weekly) {
        entry.kind = RecurrenceKind::Weekly;
        entry.weekday = weekdayName(rule.weekday());
        return buildDateText(entry, separator);
    }
    QDate next = rule.nextOnOrAfter(std::max(today, rule.anchor()));
    // For an ended rule the search runs from one interval before the end's month up to the end, a
    // window one occurrence apart at most; if it finds none, the anchor stands in.
    if (!next.isValid() && rule.until()) {
        // ended: its last occurrence, in the month of its end or one interval before
        const QDate until = *rule.until();
        const QDate month(until.year(), until.month(), 1);
        const std::vector<QDate> last = rule.occurrences(month.addMonths(-rule.interval()), until);
        next = last.empty() ? rule.anchor() : last.back();
    }
    if (!next.isValid())
        next = rule.anchor();
    entry.kind = RecurrenceKind::Monthly;
    // A day past kLastMonthDay, such as a last-day rule falling on the 31st, is written as
    // kLastMonthDay.
    entry.day = std::to_string(std::min(next.day(), RepeatRule::kLastMonthDay));
    return buildDateText(entry, separator);
}

std::string occurrenceDateText(const RepeatRule& rule, QDate day, char separator)
{
    if (rule.kind() == RepeatRule::Kind::Weekly)
        return nearestDateText(rule, day, separator);
    EventEntry entry;
    entry.kind = RecurrenceKind::Monthly;
    // An actual occurrence keeps its own day, unclamped.
    entry.day = std::to_string(day.day());
    return buildDateText(entry, separator);
}

std::string repeatWords(const RepeatRule& rule, char separator, bool withStart)
{
    std::vector<std::string> words;
    const int n = rule.interval();
    switch (rule.kind()) {
    case RepeatRule::Kind::Weekly:
        if (n > 1)
            words.push_back(every(n, "weeks"));
        break;
    case RepeatRule::Kind::MonthlyDay:
        if (n > 1)
            words.push_back(every(n, "months"));
        break;
    case RepeatRule::Kind::MonthlyWeekday:
    case RepeatRule::Kind::MonthlyLastDay: {
        std::string which =
            "the " + ordinalWord(rule.kind() == RepeatRule::Kind::MonthlyLastDay ? RepeatRule::kLast
                                                                                 : rule.ordinal());
        which += rule.kind() == RepeatRule::Kind::MonthlyLastDay
                     ? " day"
                     : " " + std::string(weekdayName(rule.weekday()));
        // Example: interval 2, ordinal 2 and Tuesday give "the 2nd Tuesday of every 2 months"; a
        // weekly or monthly-day rule with interval 1 adds nothing here.
        words.push_back(n > 1 ? which + " of " + every(n, "months") : which);
        break;
    }
    }
    if (withStart)
        words.push_back("from " + onceDateText(rule.anchor(), separator));
    if (rule.until())
        words.push_back("until " + onceDateText(*rule.until(), separator));
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : ", ") + word;
    return text;
}

}  // namespace vorundix
