#pragma once

#include <QDate>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "events/event_entry.h"

namespace vorundix {

// The weekdays of a month a rule can name, in the order they are offered.
struct OrdinalWord {
    const char* word;
    int ordinal;  // 1-4, or -1 for the last
};
inline constexpr std::array<OrdinalWord, 5> kOrdinalWords = {
    {{"1st", 1}, {"2nd", 2}, {"3rd", 3}, {"4th", 4}, {"last", -1}}};

// Rules count weekdays as Qt does, from Monday = 1; the names and date texts from Sunday = 1.
inline int qtWeekdayOf(int sundayFirst) { return (sundayFirst + 5) % 7 + 1; }
inline int sundayFirstOf(int qtWeekday) { return qtWeekday % 7 + 1; }
// "Friday" for 5; "Monday" -> 1, 0 for a name that is none.
const char* weekdayName(int qtWeekday);
int qtWeekdayNamed(std::string_view name);

// A repeat finer than the four kinds of a date text: every N weeks on a weekday, every N months
// on a day 1-28, on the 1st-4th or last weekday of the month, on its last day; any of them may
// end on a date. Kept as an RFC 5545 RRULE value with its anchor, so that the stored text and an
// iCalendar rule say the same: "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20261218".
// The anchor is always the first occurrence, so that every occurrence is a whole number of
// intervals after it.
class RepeatRule {
public:
    enum class Kind {
        Weekly,          // every `interval` weeks on the anchor's weekday
        MonthlyDay,      // every `interval` months on day `monthDay` (1-28)
        MonthlyWeekday,  // every `interval` months on the `ordinal` weekday (1-4, -1 = last)
        MonthlyLastDay,  // every `interval` months on the month's last day
    };
    static constexpr int kMaxWeeks = 52;
    static constexpr int kMaxMonths = 12;
    static constexpr int kLastMonthDay = kLastMonthlyDay;
    static constexpr int kLast = -1;

    // The rules; nothing where a value is out of range. `from` need not be the rule's day: the
    // first such day on or after it is the anchor. (RFC 5545 leaves a DTSTART off its rule
    // undefined, and libraries differ; the rules this program writes are always anchored.)
    static std::optional<RepeatRule> weekly(int interval, int weekday, QDate from);
    static std::optional<RepeatRule> monthlyDay(int interval, int day, QDate from);
    static std::optional<RepeatRule> monthlyWeekday(int interval, int ordinal, int weekday,
                                                    QDate from);
    static std::optional<RepeatRule> monthlyLastDay(int interval, QDate from);
    // The stored text; nothing for one this program cannot hold.
    static std::optional<RepeatRule> parse(std::string_view text);

    // A copy anchored on the first of its days on or after `from`.
    std::optional<RepeatRule> anchoredFrom(QDate from) const;
    // True when its start comes after the day it would have from `day` on: a start still to
    // come that is part of what the rule is.
    bool startsLaterThanFrom(QDate day) const;
    // A copy that ends on `until` (its last possible day); nothing before the anchor.
    std::optional<RepeatRule> endingOn(QDate until) const;

    Kind kind() const { return m_kind; }
    int interval() const { return m_interval; }
    int weekday() const { return m_weekday; }  // 1 = Monday .. 7 = Sunday
    int monthDay() const { return m_monthDay; }
    int ordinal() const { return m_ordinal; }
    QDate anchor() const { return m_anchor; }
    std::optional<QDate> until() const { return m_until; }

    // The first occurrence on or after `day`; an invalid date once the rule has ended.
    QDate nextOnOrAfter(QDate day) const;
    bool occursOn(QDate day) const { return day.isValid() && nextOnOrAfter(day) == day; }
    // Every occurrence from `first` to `last`, both included, in order.
    std::vector<QDate> occurrences(QDate first, QDate last) const;
    // How many occurrences fall from `first` to `last`: counted, not walked, so that a span of
    // centuries costs no more than one of days.
    qint64 countBetween(QDate first, QDate last) const;
    // True when no occurrence falls on or after `day`.
    bool hasEndedBy(QDate day) const { return !nextOnOrAfter(day).isValid(); }

    // The stored text, in one order: FREQ, INTERVAL, BYDAY or BYMONTHDAY, UNTIL, DTSTART.
    std::string text() const;

    bool operator==(const RepeatRule&) const = default;

    // The last day a rule counts to.
    static QDate lastDay();

private:
    RepeatRule(Kind kind, int interval, int weekday, int monthDay, int ordinal);
    // The rule's date in the month `months` after the anchor's.
    QDate inMonth(int months) const;

    Kind m_kind = Kind::Weekly;
    int m_interval = 1;
    int m_weekday = 0;
    int m_monthDay = 0;
    int m_ordinal = 0;
    QDate m_anchor;
    std::optional<QDate> m_until;
};

}  // namespace vorundix
