// The repeat rules' own arithmetic against libical's expansion of the same RRULE, day by day
// over ten years, from starts that cross leap days and months of 28 to 31 days.
#include <gtest/gtest.h>

#include <libical/ical.h>

#include <functional>

#include "events/repeat_request.h"
#include "events/repeat_rule.h"
#include "events/repeat_text.h"
#include "tests/support/qt_printers.h"

using namespace vorundix;

namespace {

constexpr int kYears = 10;

// libical's occurrences of `rrule` from `start` up to `last`.
std::vector<QDate> libicalOccurrences(const std::string& rrule, QDate start, QDate last)
{
    // The RRULE text goes in as it is, and the start goes in as a bare yyyyMMdd string, so libical
    // takes DTSTART as a date with no time of day and yields whole days.
    icalrecurrencetype recurrence = icalrecurrencetype_from_string(rrule.c_str());
    const icaltimetype dtstart =
        icaltime_from_string(start.toString("yyyyMMdd").toLatin1().constData());
    std::vector<QDate> dates;
    icalrecur_iterator* it = icalrecur_iterator_new(recurrence, dtstart);
    // A null time from the iterator ends the set, as happens once an UNTIL in the rule is passed;
    // a rule with no UNTIL is stopped only by the check against `last` below.
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
         t = icalrecur_iterator_next(it)) {
        const QDate day(t.year, t.month, t.day);
        // Occurrences arrive in ascending order, so the first one past `last` ends the walk, and
        // `last` itself is still kept: the range is inclusive at both ends, as `occurrences(start,
        // last)` is compared against it.
        if (day > last)
            break;
        dates.push_back(day);
    }
    // Freed after the loop, whether the walk ended on a null time or on `last`.
    icalrecur_iterator_free(it);
    return dates;
}

// The rule's text without its anchor, as an iCalendar RRULE.
std::string rruleOf(const RepeatRule& rule)
{
    // The stored text puts DTSTART last, e.g. "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20261218"
    // becomes "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR"; with no DTSTART part, find gives npos and substr
    // keeps the whole text.
    const std::string text = rule.text();
    return text.substr(0, text.find(";DTSTART="));
}

using Maker = std::function<std::optional<RepeatRule>(QDate)>;

// Each entry is a name for the trace and a maker taking the start; weekdays count 1 for Monday to
// 7 for Sunday, ordinals 1 to 4 or -1 for the last, so the table spans intervals of 1 to 52 weeks
// and 1 to 12 months.
const std::vector<std::pair<const char*, Maker>>& rules()
{
    // Built once on first use and shared by every test below, which loop over all of it.
    static const std::vector<std::pair<const char*, Maker>> table = {
        {"every week on Friday", [](QDate d) { return RepeatRule::weekly(1, 5, d); }},
        {"every 2 weeks on Friday", [](QDate d) { return RepeatRule::weekly(2, 5, d); }},
        {"every 3 weeks on Monday", [](QDate d) { return RepeatRule::weekly(3, 1, d); }},
        {"every 52 weeks on Sunday", [](QDate d) { return RepeatRule::weekly(52, 7, d); }},
        {"every 2 months on the 15th", [](QDate d) { return RepeatRule::monthlyDay(2, 15, d); }},
        {"every 3 months on the 28th", [](QDate d) { return RepeatRule::monthlyDay(3, 28, d); }},
        {"every 12 months on the 1st", [](QDate d) { return RepeatRule::monthlyDay(12, 1, d); }},
        {"2nd Tuesday", [](QDate d) { return RepeatRule::monthlyWeekday(1, 2, 2, d); }},
        {"1st Sunday", [](QDate d) { return RepeatRule::monthlyWeekday(1, 1, 7, d); }},
        {"4th Thursday", [](QDate d) { return RepeatRule::monthlyWeekday(1, 4, 4, d); }},
        {"last Friday", [](QDate d) { return RepeatRule::monthlyWeekday(1, -1, 5, d); }},
        {"last Monday, every 2 months",
         [](QDate d) { return RepeatRule::monthlyWeekday(2, -1, 1, d); }},
        {"3rd Wednesday, every 5 months",
         [](QDate d) { return RepeatRule::monthlyWeekday(5, 3, 3, d); }},
        {"last day", [](QDate d) { return RepeatRule::monthlyLastDay(1, d); }},
        {"last day, every 3 months", [](QDate d) { return RepeatRule::monthlyLastDay(3, d); }},
        {"2 weeks, until",
         [](QDate d) { return RepeatRule::weekly(2, 3, d)->endingOn(d.addDays(200)); }},
        {"last Friday, until",
         [](QDate d) { return RepeatRule::monthlyWeekday(1, -1, 5, d)->endingOn(d.addYears(2)); }},
        {"last day, until the last day",
         [](QDate d) {
             // The end is the last day of February in the year after the start: from 2027-03-01 it
             // is 2028-02-29, from 2024-01-31 it is 2025-02-28, so the end is itself a last day.
             return RepeatRule::monthlyLastDay(1, d)->endingOn(QDate(d.year() + 1, 2, 29).isValid()
                                                                   ? QDate(d.year() + 1, 2, 29)
                                                                   : QDate(d.year() + 1, 2, 28));
         }},
    };
    return table;
}

// The starts are a 31st before a leap February, a leap day, a Friday, the day after February, the
// day before a leap day and a year's last day.
const QDate kStarts[] = {QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2026, 12, 18),
                         QDate(2027, 3, 1),  QDate(2028, 2, 28), QDate(2030, 12, 31)};

// Every rule meets every start, and each pair is checked twice: the listed occurrences against
// libical's, then `occursOn` against that list for each single day.
TEST(RepeatRuleTest, EveryRuleFromEveryStartMatchesLibicalDayByDay)
{
    for (const auto& [name, make] : rules()) {
        for (const QDate start : kStarts) {
            SCOPED_TRACE(std::string(name) + " from " + start.toString(Qt::ISODate).toStdString());
            // A maker that gives no rule for a start stops this test here instead of dereferencing
            // an empty optional.
            const std::optional<RepeatRule> rule = make(start);
            ASSERT_TRUE(rule.has_value());
            // Ten years on from the start, so each run crosses at least two leap days.
            const QDate last = start.addYears(kYears);
            const std::vector<QDate> ours = rule->occurrences(start, last);
            // the anchor is an occurrence, so libical's DTSTART is one too
            ASSERT_EQ(ours, libicalOccurrences(rruleOf(*rule), rule->anchor(), last));
            // The anchor may move forward from the start but never back, so libical, iterating
            // from the anchor, cannot miss a day between start and anchor.
            ASSERT_GE(rule->anchor(), start);
            // About 3,650 days per pair, each asked on its own, so `occursOn` is checked apart
            // from the walk that made `ours`.
            for (QDate day = start; day <= last; day = day.addDays(1)) {
                // binary_search needs `ours` ascending, which the equality with libical's in-order
                // list above has already shown.
                const bool listed = std::binary_search(ours.begin(), ours.end(), day);
                // Both ways must hold: true on each listed day and false on every other.
                ASSERT_EQ(rule->occursOn(day), listed) << day.toString(Qt::ISODate).toStdString();
            }
        }
    }
}

// Whether `day` is the rule's kind of day, said without the rule's own arithmetic.
bool isRulesDay(const RepeatRule& rule, QDate day)
{
    // QDate numbers Monday 1 to Sunday 7, the same numbering the rules take; this is only used by
    // the Weekly and MonthlyWeekday cases.
    const bool weekday = day.dayOfWeek() == rule.weekday();
    switch (rule.kind()) {
    case RepeatRule::Kind::Weekly: return weekday;
    case RepeatRule::Kind::MonthlyDay: return day.day() == rule.monthDay();
    // The last day is whatever the month has, e.g. 2024-02-29 and 2025-02-28 both qualify.
    case RepeatRule::Kind::MonthlyLastDay: return day.day() == day.daysInMonth();
    // An nth weekday is in week (day − 1) / 7 + 1 of the month, so days 8 to 14 are the 2nd; the
    // last one is within the final seven days, e.g. 2026-12-25 since 25 + 7 > 31, but not the
    // 24th.
    case RepeatRule::Kind::MonthlyWeekday:
        return weekday &&
               (rule.ordinal() == RepeatRule::kLast ? day.day() + 7 > day.daysInMonth()
                                                    : (day.day() - 1) / 7 + 1 == rule.ordinal());
    }
    // Reached only if `kind()` returns none of the four cases above.
    return false;
}

// A start that is not the rule's day is moved on to the first one: "from" means from then on.
TEST(RepeatRuleTest, TheFirstOccurrenceIsTheFirstOfItsDaysFromTheStart)
{
    // "Every 3 weeks on Monday" from 2024-01-31, a Wednesday, must anchor on 2024-02-05, the first
    // Monday; the interval plays no part in where the anchor lands.
    for (const auto& [name, make] : rules()) {
        for (const QDate start : kStarts) {
            SCOPED_TRACE(std::string(name) + " from " + start.toString(Qt::ISODate).toStdString());
            const std::optional<RepeatRule> rule = make(start);
            // The anchor must be the rule's kind of day, and no earlier day from the start may be,
            // so the anchor is the first such day on or after the start.
            EXPECT_TRUE(isRulesDay(*rule, rule->anchor()));
            for (QDate day = start; day < rule->anchor(); day = day.addDays(1))
                EXPECT_FALSE(isRulesDay(*rule, day)) << day.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(RepeatRuleTest, TheStoredTextGivesTheRuleBack)
{
    for (const auto& [name, make] : rules()) {
        // One fixed start serves every rule here; only the round trip through text is being
        // checked.
        const std::optional<RepeatRule> rule = make(QDate(2026, 12, 14));
        SCOPED_TRACE(rule->text());
        // The whole rule, anchor and end included, must compare equal after parsing its own text.
        EXPECT_EQ(RepeatRule::parse(rule->text()), rule);
    }
    // A start already on the rule's weekday stays the anchor, and an interval of 2 is written as
    // INTERVAL=2.
    EXPECT_EQ(RepeatRule::weekly(2, 5, QDate(2026, 12, 18))->text(),
              "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20261218");
    // From 2026-12-01 the anchor moves on to 2026-12-25, December's last Friday; an interval of 1
    // writes no INTERVAL, and the order is FREQ, BYDAY, UNTIL, then DTSTART last.
    EXPECT_EQ(RepeatRule::monthlyWeekday(1, -1, 5, QDate(2026, 12, 1))
                  ->endingOn(QDate(2027, 6, 30))
                  ->text(),
              "FREQ=MONTHLY;BYDAY=-1FR;UNTIL=20270630;DTSTART=20261225");
}

TEST(RepeatRuleTest, WhatThisProgramCannotHoldIsNotRead)
{
    // Each text is refused for one thing the rule cannot hold: no anchor, a daily frequency,
    // several weekdays, more than 52 weeks or 12 months, a 29th that February lacks, a 5th
    // weekday, COUNT, BYDAY with BYMONTHDAY, DTSTART twice, an end before its anchor, an
    // impossible date or an interval that is not a number.
    for (const char* text : {
             "",
             "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR",                    // no anchor
             "FREQ=DAILY;DTSTART=20261218",                        // daily
             "FREQ=WEEKLY;BYDAY=MO,FR;DTSTART=20261218",           // several weekdays
             "FREQ=WEEKLY;INTERVAL=53;BYDAY=FR;DTSTART=20261218",  // beyond a year
             "FREQ=MONTHLY;INTERVAL=13;BYMONTHDAY=1;DTSTART=20261218",
             "FREQ=MONTHLY;BYMONTHDAY=29;DTSTART=20261218",  // not in every month
             "FREQ=MONTHLY;BYDAY=5FR;DTSTART=20261218",
             "FREQ=MONTHLY;BYDAY=2TU;COUNT=3;DTSTART=20261218",
             "FREQ=MONTHLY;BYDAY=2TU;BYMONTHDAY=3;DTSTART=20261218",
             "FREQ=MONTHLY;BYDAY=2TU;DTSTART=20261218;DTSTART=20261219",
             "FREQ=MONTHLY;BYMONTHDAY=-1;UNTIL=20261101;DTSTART=20261218",  // ends before it begins
             "FREQ=WEEKLY;BYDAY=FR;DTSTART=20260230",
             "FREQ=WEEKLY;INTERVAL=x;BYDAY=FR;DTSTART=20261218",
         }) {
        // A refusal is an empty optional, with no partly read rule.
        EXPECT_FALSE(RepeatRule::parse(text).has_value()) << text;
    }
}

TEST(RepeatRuleTest, AnEndedRuleHasNoNextOccurrence)
{
    // The last day of each month from January to June 2026: the 31st, 28th, 31st, 30th, 31st and
    // 30th.
    const auto rule =
        RepeatRule::monthlyLastDay(1, QDate(2026, 1, 1))->endingOn(QDate(2026, 6, 30));
    // The end day is itself an occurrence and is still given as the next one.
    EXPECT_EQ(rule->nextOnOrAfter(QDate(2026, 6, 1)), QDate(2026, 6, 30));
    // A rule has not ended on its UNTIL day, only from the day after.
    EXPECT_FALSE(rule->hasEndedBy(QDate(2026, 6, 30)));
    EXPECT_TRUE(rule->hasEndedBy(QDate(2026, 7, 1)));
    // Six, January to June, however far past the end the range reaches.
    EXPECT_EQ(rule->occurrences(QDate(2026, 1, 1), QDate(2030, 1, 1)).size(), 6u);
}

// What an older copy reads in the date column, and what the rule adds in words.
TEST(RepeatRuleTest, EachRuleHasANearDateTextAndItsWords)
{
    const QDate today(2026, 12, 14);  // a Monday
    const QDate june30(2027, 6, 30);
    // Each case gives the text an older copy shows in its date column, worked out from the next
    // occurrence on or after today, and the words for what that text cannot say.
    const struct {
        std::optional<RepeatRule> rule;
        const char* dateText;
        const char* words;
    } cases[] = {
        {RepeatRule::weekly(2, 5, QDate(2026, 12, 18)), "Friday : Weekly", "every 2 weeks"},
        {RepeatRule::weekly(1, 7, today)->endingOn(june30), "Sunday : Weekly", "until 30-06-2027"},
        {RepeatRule::monthlyDay(3, 3, QDate(2027, 1, 1)), "03-xx-xx : Monthly", "every 3 months"},
        {RepeatRule::monthlyWeekday(1, 2, 2, today), "12-xx-xx : Monthly", "the 2nd Tuesday"},
        {RepeatRule::monthlyWeekday(1, -1, 5, today), "25-xx-xx : Monthly", "the last Friday"},
        {RepeatRule::monthlyWeekday(2, 1, 7, today), "03-xx-xx : Monthly",
         "the 1st Sunday of every 2 months"},
        // the 31st is beyond what a Monthly row may hold
        {RepeatRule::monthlyLastDay(1, today), "28-xx-xx : Monthly", "the last day"},
        {RepeatRule::monthlyLastDay(1, today)->endingOn(QDate(2027, 2, 28)), "28-xx-xx : Monthly",
         "the last day, until 28-02-2027"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule->text());
        // The last Friday gives 25 from 2026-12-25, and the 1st Sunday every 2 months gives 03
        // from 2027-01-03, the first Sunday after today; an interval of 1 adds no "every" to the
        // words.
        EXPECT_EQ(nearestDateText(*c.rule, today, '-'), c.dateText);
        EXPECT_EQ(repeatWords(*c.rule, '-'), c.words);
    }
    // a rule that has ended keeps the day it ended on
    const auto ended =
        RepeatRule::monthlyWeekday(1, 2, 2, QDate(2026, 1, 1))->endingOn(QDate(2026, 6, 30));
    // Ending 2026-06-30, the last 2nd Tuesday is 2026-06-09, so 09 is shown although today is past
    // the end.
    EXPECT_EQ(nearestDateText(*ended, today, '/'), "09/xx/xx : Monthly");
    // ended early in the month of its end, before that month's day: the month before's
    for (const auto& [rule, dateText] : std::vector<std::pair<const char*, const char*>>{
             {"FREQ=MONTHLY;BYDAY=1MO;UNTIL=20260705;DTSTART=20260601", "01/xx/xx : Monthly"},
             {"FREQ=MONTHLY;INTERVAL=2;BYDAY=2TU;UNTIL=20131209;DTSTART=20081209",
              "08/xx/xx : Monthly"},
             {"FREQ=MONTHLY;BYDAY=-1FR;UNTIL=20260730;DTSTART=20260626", "26/xx/xx : Monthly"}})
        EXPECT_EQ(nearestDateText(*RepeatRule::parse(rule), today, '/'), dateText) << rule;
}

// Dates beyond what the stored form can write are neither anchored nor counted to.
TEST(RepeatRuleTest, NothingBeyondTheYear9999)
{
    // The anchor 9999-12-31 is refused.
    EXPECT_FALSE(RepeatRule::parse("FREQ=WEEKLY;BYDAY=FR;DTSTART=99991231"));
    // From 9999-12-06 no 5th is left in the year, so there is no anchor to give.
    EXPECT_FALSE(RepeatRule::monthlyDay(1, 5, QDate(9999, 12, 6)));
    const RepeatRule rule = *RepeatRule::monthlyDay(12, 5, QDate(2026, 1, 1));
    // One per year, 2026 to 9999: 7,974, however far past 9999 the range runs.
    EXPECT_EQ(rule.countBetween(QDate(2026, 1, 1), QDate(2000000000, 1, 1)), 9999 - 2026 + 1);
    // Past the year 9999 the next occurrence is an invalid QDate.
    EXPECT_FALSE(rule.nextOnOrAfter(QDate(10000, 1, 1)).isValid());
}

// What is asked beyond the kind becomes a rule, or is refused naming the value and what may be.
TEST(RepeatRuleTest, ARequestBecomesTheRuleOrARefusalThatSaysWhatMayBe)
{
    const QDate today(2026, 12, 14);
    // The entries give the kind and the day a repeat is built on: Friday for weekly, the 3rd for
    // monthly, 8 March for yearly.
    EventEntry weekly{RecurrenceKind::Weekly, "", "", "Friday", "", "0", "bins"};
    EventEntry monthly{RecurrenceKind::Monthly, "3", "", "", "", "0", "bill"};
    EventEntry yearly{RecurrenceKind::Yearly, "8", "March", "", "", "0", "Anna"};
    // Applies each setter to a default request in the order given, by a fold over the comma
    // operator.
    const auto request = [](auto&&... set) {
        RepeatRequest r;
        (set(r), ...);
        return r;
    };
    const auto every = [](int n) { return [n](RepeatRequest& r) { r.interval = n; }; };
    const auto from = [](QDate d) { return [d](RepeatRequest& r) { r.from = d; }; };
    const auto until = [](QDate d) { return [d](RepeatRequest& r) { r.until = d; }; };
    const auto nth = [](int o, int w) {
        return [o, w](RepeatRequest& r) {
            r.ordinal = o;
            r.weekday = w;
        };
    };
    // Taken as it is, with no wrapping, since it sets nothing from outside.
    const auto lastDay = [](RepeatRequest& r) { r.lastDay = true; };
    const struct {
        EventEntry entry;
        RepeatRequest request;
        const char* rule;  // or the refusal
    } cases[] = {
        {weekly, request(), ""},
        {weekly, request(every(2), from(QDate(2026, 12, 18))),
         "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20261218"},
        {weekly, request(every(2)), "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20261218"},
        {weekly, request(until(QDate(2027, 6, 30))),
         "FREQ=WEEKLY;BYDAY=FR;UNTIL=20270630;DTSTART=20261218"},
        {weekly, request(every(53)), "every 53: a weekly event repeats every 1 to 52 weeks"},
        {weekly, request(lastDay),
         "a weekly event falls on its weekday; the nth or last day is for monthly events"},
        {weekly, request(until(QDate(2026, 12, 17))),
         "the end 2026-12-17 comes before the first day, 2026-12-18"},
        {monthly, request(every(3), from(QDate(2027, 1, 1))),
         "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=3;DTSTART=20270103"},
        {monthly, request(every(13)), "every 13: a monthly event repeats every 1 to 12 months"},
        {monthly, request(nth(2, 2)), "FREQ=MONTHLY;BYDAY=2TU;DTSTART=20261208"},
        {monthly, request(nth(-1, 5), every(2)),
         "FREQ=MONTHLY;INTERVAL=2;BYDAY=-1FR;DTSTART=20261225"},
        {monthly, request(lastDay, until(QDate(2027, 3, 31))),
         "FREQ=MONTHLY;BYMONTHDAY=-1;UNTIL=20270331;DTSTART=20261231"},
        {monthly, request(nth(5, 2)),
         "a monthly event falls on a day from 1 to 28, on the 1st, 2nd, 3rd, 4th or last "
         "weekday, or on the last day"},
        // an end before the next day from today: nothing would be reminded
        {monthly, request(until(QDate(2026, 12, 20))),
         "the end 2026-12-20 comes before its next day, 2027-01-03"},
        {weekly, request(every(2), from(QDate(9999, 12, 17))),
         "the first day 9999-12-17 is too far ahead: a repeat starts on 9998-12-31 at the "
         "latest"},
        {monthly, request(from(QDate(9999, 1, 1))),
         "the first day 9999-01-01 is too far ahead: a repeat starts on 9998-12-31 at the "
         "latest"},
        {yearly, request(every(2)), "a yearly event repeats every year, without an end"},
        {EventEntry{}, request(every(2)), "a single event does not repeat"},
    };
    // Without `from`, a monthly anchor can fall before today: the 2nd Tuesday anchors on
    // 2026-12-08, though today is the 14th. An end is checked against the next day on or after
    // today, here 2027-01-03.
    for (const auto& c : cases) {
        const RepeatOutcome outcome = repeatRuleFor(c.entry, c.request, today);
        // An empty expected string means neither a rule nor a refusal: an empty request is not an
        // error.
        EXPECT_EQ(outcome.rule ? outcome.rule->text() : outcome.error, c.rule);
    }
}

// Counted by arithmetic, for the days missed over years: the same as walking them.
TEST(RepeatRuleTest, CountBetweenIsTheNumberOfOccurrences)
{
    // The rules mix intervals of 3 weeks and 2, 5 and 7 months; the 28th ends 2029-02-27, the day
    // before a 28th, and the last day ends on a last day.
    const QDate from(2024, 1, 1);
    const std::vector<RepeatRule> rules = {
        *RepeatRule::weekly(3, 2, from),
        *RepeatRule::monthlyDay(5, 28, from)->endingOn(QDate(2029, 2, 27)),
        *RepeatRule::monthlyWeekday(2, RepeatRule::kLast, 7, from),
        *RepeatRule::monthlyLastDay(7, from)->endingOn(QDate(2031, 8, 31)),
    };
    for (const RepeatRule& rule : rules) {
        // A range wider than every rule, a two-day range over a leap day, one ending the day
        // before an end, and one with first after last, where the count must still match the walk.
        for (const auto& [first, last] : {std::pair{QDate(2023, 6, 1), QDate(2034, 1, 1)},
                                          {QDate(2024, 2, 29), QDate(2024, 3, 1)},
                                          {QDate(2025, 1, 31), QDate(2031, 8, 30)},
                                          {QDate(2030, 1, 1), QDate(2029, 1, 1)}}) {
            EXPECT_EQ(rule.countBetween(first, last), qint64(rule.occurrences(first, last).size()))
                << rule.text() << " " << first.toString(Qt::ISODate).toStdString();
        }
    }
}

}  // namespace
