// Reminders of rows that repeat by a rule, or count their years, with a fixed clock.
#include <gtest/gtest.h>

#include "reminders/build_reminders.h"
#include "reminders/missed_reminders.h"
#include "reminders/reminder_cycle.h"
#include "tests/support/recording_sink.h"

using namespace vorundix;
using vorundix::test::RecordingSink;

namespace {

// Every second Friday from 18/12/2026, with three days' notice. It shows from the 15th and is due
// on the 18th. The next one is 01/01/2027, so 31/12 reads Tomorrow, and the Friday 25/12 in
// between shows nothing.
const EventRow kFortnightly{"Friday : Weekly", "3", "Bins", "N",
                            "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20261218"};
// Second Tuesday of each month up to 30/06/2027, with five days' notice. In June 2027 it falls on
// the 8th. In January 2027 it falls on the 12th, which the heading shows in place of the row's 08.
const EventRow kSecondTuesday{"08/xx/xx : Monthly", "5", "Meeting", "N",
                              "FREQ=MONTHLY;BYDAY=2TU;UNTIL=20270630;DTSTART=20261208"};
// Last day of each month with no notice, so it shows only on the day itself, as on 28/02/2027.
const EventRow kMonthEnd{"28/xx/xx : Monthly", "0", "Rent", "N",
                         "FREQ=MONTHLY;BYMONTHDAY=-1;DTSTART=20261031"};
// The sixth field gives the first year, so in 2026 the description carries the count 2026 − 1986 =
// 40.
const EventRow kBirthday{"08/03/xx : Yearly", "2", "Anna's birthday", "N", "", "1986 birthday"};

struct RuleCase {
    EventRow row;
    QDate today;
    std::string heading;  // empty: nothing shown
    std::string description;
    // The row's pending flag after the build: "Y" in exactly the cases where the occurrence falls
    // on today.
    std::string flagAfter;
};

class RuleRemindersTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleRemindersTest, NoticeCountsToTheRulesNextDay)
{
    const RuleCase& c = GetParam();
    EventList list;
    list.reset({c.row});
    RecordingSink view;
    buildReminders(list, c.today, false, view);
    // A build with nothing due leaves a single item. One with something due gives five, with the
    // heading second and the description fourth.
    if (c.heading.empty()) {
        EXPECT_EQ(view.items.size(), 1u);
    } else {
        ASSERT_EQ(view.items.size(), 5u);
        EXPECT_EQ(view.items[1].text, c.heading);
        EXPECT_EQ(view.items[3].text, c.description);
    }
    EXPECT_EQ(list.row(0).pendingFlag, c.flagAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RuleRemindersTest,
    ::testing::Values(
        RuleCase{kFortnightly,
                 {2026, 12, 15},
                 " In 3 days, on Friday : Weekly, every 2 weeks:",
                 "Bins",
                 "N"},
        RuleCase{kFortnightly, {2026, 12, 18}, "Today:", "Bins", "Y"},
        // the Friday between and the days before it: the next is two weeks on
        RuleCase{kFortnightly, {2026, 12, 22}, "", "", "N"},
        RuleCase{kFortnightly, {2026, 12, 25}, "", "", "N"},
        RuleCase{kFortnightly, {2026, 12, 31}, "Tomorrow:", "Bins", "N"},
        RuleCase{kFortnightly, {2026, 12, 1}, "", "", "N"},  // before its first day
        RuleCase{kSecondTuesday,
                 {2027, 6, 5},
                 " In 3 days, on 08/xx/xx : Monthly, the 2nd Tuesday, until 30/06/2027:",
                 "Meeting",
                 "N"},
        RuleCase{kSecondTuesday,
                 {2027, 1, 8},
                 " In 4 days, on 12/xx/xx : Monthly, the 2nd Tuesday, until 30/06/2027:",
                 "Meeting",
                 "N"},
        RuleCase{kSecondTuesday, {2027, 7, 10}, "", "", "N"},  // ended
        RuleCase{kMonthEnd, {2027, 2, 28}, "Today:", "Rent", "Y"},
        RuleCase{kMonthEnd, {2027, 2, 27}, "", "", "N"},
        // the heading names the real day, beyond the 28th the date text keeps
        RuleCase{
            {"28/xx/xx : Monthly", "3", "Rent", "N", "FREQ=MONTHLY;BYMONTHDAY=-1;DTSTART=20261031"},
            {2027, 1, 29},
            " In 2 days, on 31/xx/xx : Monthly, the last day:",
            "Rent",
            "N"},
        RuleCase{kBirthday, {2026, 3, 7}, "Tomorrow:", "Anna's birthday (turns 40)", "N"},
        RuleCase{kBirthday, {2026, 3, 8}, "Today:", "Anna's birthday (turns 40)", "Y"}));

TEST(RuleMissedTest, MonthlyRulesAreCaughtUpAndCountedBeyondTheLimit)
{
    EventList list;
    list.reset({kMonthEnd, kFortnightly});
    // Weekly rules are not caught up, as weekly rows are not.
    const std::vector<MissedOccurrence> missed =
        missedOccurrences(list, QDate(2027, 1, 20), QDate(2027, 2, 2));
    // Only the month end inside the range is caught up, as row 0. The fortnightly Fridays in the
    // same range give nothing.
    ASSERT_EQ(missed, (std::vector<MissedOccurrence>{{QDate(2027, 1, 31), 0}}));

    // two years away: 24 month ends, one of them within the days listed
    const auto away = missedOccurrences(list, QDate(2027, 1, 1), QDate(2029, 1, 15));
    // The 24 month ends from 31/01/2027 to 31/12/2028 come out as one unlisted entry counting 23,
    // plus a listed entry for 31/12/2028.
    ASSERT_EQ(away.size(), 2u);
    EXPECT_EQ(away[0].row, kUnlisted);
    EXPECT_EQ(away[0].count, 23);
    EXPECT_EQ(away[1].day, QDate(2028, 12, 31));
}

TEST(RuleMissedTest, MissedBirthdayShowsTheCountOfItsDay)
{
    EventList list;
    list.reset({kBirthday});
    RecordingSink view;
    // The range 01–10/03/2026 holds 08/03, so the missed heading carries the full date joined by
    // the given '/'. The description carries the count for 2026.
    addMissedReminders(list, missedOccurrences(list, QDate(2026, 3, 1), QDate(2026, 3, 10)), '/',
                       view);
    ASSERT_EQ(view.items.size(), 4u);
    EXPECT_EQ(view.items[0].text, " Missed, on 08/03/2026:");
    EXPECT_EQ(view.items[2].text, "Anna's birthday (turns 40)");
}

TEST(RulePendingTest, ThePendingWindowNamesTheRuleAndTheCount)
{
    // On the rule's first day, the pending heading appends the rule's wording to the row's date
    // text, as the reminder heading does.
    EXPECT_EQ(pendingLines(kFortnightly, QDate(2026, 12, 18)),
              (QStringList{"Action scheduled for:  Friday : Weekly, every 2 weeks",
                           "Event description: ", "Bins"}));
    // The count is that of the occurrence's year, so the day after the birthday it still reads 40.
    EXPECT_EQ(pendingLines(kBirthday, QDate(2026, 3, 9)),
              (QStringList{"Action scheduled for:  08/03/xx : Yearly",
                           "Event description: ", "Anna's birthday (turns 40)"}));
}

}  // namespace
