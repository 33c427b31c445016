#include "events/repeat_text.h"

#include <algorithm>
#include <array>
#include <vector>

#include "events/date_text.h"
#include "events/event_entry.h"
#include "platform/regional_settings.h"

namespace vorundix {

namespace {

// Qt counts weekdays from Monday (1), the names from Sunday.
std::string dayName(int qtWeekday) { return kDayNames[size_t(qtWeekday % 7)]; }

std::string ordinalWord(int ordinal)
{
    static constexpr std::array<const char*, 4> kWords = {"1st", "2nd", "3rd", "4th"};
    return ordinal == RepeatRule::kLast ? "last" : kWords[size_t(ordinal - 1)];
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
        entry.weekday = dayName(rule.weekday());
        return buildDateText(entry, separator);
    }
    QDate next = rule.nextOnOrAfter(std::max(today, rule.anchor()));
    if (!next.isValid()) {  // ended: its last occurrence, within one interval of its end
        const QDate until = *rule.until();
        next = rule.occurrences(until.addMonths(-rule.interval()), until).back();
    }
    entry.kind = RecurrenceKind::Monthly;
    entry.day = std::to_string(std::min(next.day(), RepeatRule::kLastMonthDay));
    return buildDateText(entry, separator);
}

std::string repeatWords(const RepeatRule& rule, char separator)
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
        which += rule.kind() == RepeatRule::Kind::MonthlyLastDay ? " day"
                                                                 : " " + dayName(rule.weekday());
        words.push_back(n > 1 ? which + " of " + every(n, "months") : which);
        break;
    }
    }
    if (rule.until())
        words.push_back("until " + onceDateText(*rule.until(), separator));
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : ", ") + word;
    return text;
}

}  // namespace vorundix
