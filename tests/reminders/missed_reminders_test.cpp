// Catching up what fell while the program was not running, with a fixed clock.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "reminders/missed_reminders.h"

using namespace vorundix;

namespace {

// The days on which one row was missed when the program last ran `gap` days before today.
std::vector<QDate> missedDays(const std::string& dateText, QDate today, int gap)
{
    EventList list;
    list.reset({{dateText, "0", "d", "N"}});
    std::vector<QDate> days;
    for (const MissedOccurrence& m : missedOccurrences(list, today.addDays(-gap), today)) {
        if (m.row != kUnlisted)
            days.push_back(m.day);
    }
    return days;
}

// How many occurrences of one row, missed since `lastDay`, lie beyond the limit.
std::int64_t unlistedCount(const std::string& dateText, QDate lastDay, QDate today)
{
    EventList list;
    list.reset({{dateText, "0", "d", "N"}});
    const auto missed = missedOccurrences(list, lastDay, today);
    if (missed.empty() || missed.front().row != kUnlisted)
        return 0;
    EXPECT_EQ(missed.front().day, today.addDays(-kMissedDaysLimit));  // the first day listed
    return missed.front().count;
}

TEST(MissedRemindersTest, EachKindOverGapsOfNoneOneFiveAndFortyDays)
{
    const QDate today(2026, 3, 10);  // a Tuesday
    struct Case {
        const char* dateText;
        int gap;
        std::vector<QDate> days;
    };
    const Case cases[] = {
        {"08-03-2026", 0, {}},
        {"08-03-2026", 1, {}},  // yesterday was a run: nothing missed
        {"08-03-2026", 5, {QDate(2026, 3, 8)}},
        {"10-03-2026", 5, {}},   // today's is no missed one
        {"01-02-2026", 40, {}},  // beyond the 31 days
        {"08-02-2026", 40, {QDate(2026, 2, 8)}},
        {"07-02-2026", 40, {QDate(2026, 2, 7)}},  // the 31st day back
        {"06-02-2026", 40, {}},                   // the 32nd
        {"09-xx-xx : Monthly", 0, {}},
        {"09-xx-xx : Monthly", 1, {}},
        {"09-xx-xx : Monthly", 5, {QDate(2026, 3, 9)}},
        {"09-xx-xx : Monthly", 40, {QDate(2026, 2, 9), QDate(2026, 3, 9)}},
        {"31-xx-xx : Monthly", 40, {}},  // never held monthly
        {"05-03-xx : Yearly", 5, {}},    // the 5th is not after the last run on the 5th
        {"06-03-xx : Yearly", 5, {QDate(2026, 3, 6)}},
        {"06-03-xx : Yearly", 40, {QDate(2026, 3, 6)}},
        {"Monday : Weekly", 5, {}},  // comes back within the week
        {"Monday : Weekly", 40, {}},
        {"", 5, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(missedDays(c.dateText, today, c.gap), c.days) << c.dateText << " " << c.gap;
}

TEST(MissedRemindersTest, LeapDayOnlyInLeapYearsAndUnreadableRowsLeftOut)
{
    EXPECT_EQ(missedDays("29-02-xx : Yearly", QDate(2028, 3, 2), 5),
              std::vector<QDate>{QDate(2028, 2, 29)});
    EXPECT_TRUE(missedDays("29-02-xx : Yearly", QDate(2027, 3, 2), 5).empty());
    EXPECT_TRUE(missedDays("ab-03-2026", QDate(2026, 3, 10), 5).empty());
    EXPECT_TRUE(missedDays("31-04-2026", QDate(2026, 5, 2), 5).empty());
}

// Everything from the day after the last run up to the day before the first one listed.
TEST(MissedRemindersTest, OccurrencesBeyondTheLimitAreCountedOverGapsOfDaysToYears)
{
    const QDate today(2026, 3, 10);  // the first day listed: 7 February 2026
    struct Case {
        const char* dateText;
        QDate lastDay;
        std::int64_t count;
    };
    const Case cases[] = {
        {"06-02-2026", today.addDays(-31), 0},            // nothing beyond the limit
        {"06-02-2026", today.addDays(-32), 0},            // the day after the last run is listed
        {"06-02-2026", today.addDays(-33), 1},            // the one day beyond
        {"05-02-2026", today.addDays(-33), 0},            // the last run's own day
        {"07-02-2026", QDate(2016, 3, 10), 0},            // listed, not counted
        {"31-04-2026", QDate(2016, 3, 10), 0},            // no such day
        {"09-xx-xx : Monthly", QDate(2016, 3, 10), 118},  // April 2016 to January 2026
        {"10-xx-xx : Monthly", QDate(2016, 3, 10), 118},  // not the last run's own day
        {"11-xx-xx : Monthly", QDate(2016, 3, 10), 119},  // March 2016 to January 2026
        {"06-xx-xx : Monthly", QDate(2016, 3, 10), 119},  // April 2016 to February 2026
        {"29-xx-xx : Monthly", QDate(2016, 3, 10), 0},    // never held monthly
        {"06-02-xx : Yearly", QDate(2016, 3, 10), 10},    // 2017 to 2026
        {"07-02-xx : Yearly", QDate(2016, 3, 10), 9},     // 2017 to 2025
        {"11-03-xx : Yearly", QDate(2016, 3, 10), 10},    // 2016 to 2025
        {"29-02-xx : Yearly", QDate(2015, 3, 10), 3},     // 2016, 2020, 2024
        {"29-02-xx : Yearly", QDate(2016, 3, 1), 2},
        {"30-02-xx : Yearly", QDate(2016, 3, 10), 0},
        {"Monday : Weekly", QDate(2016, 3, 10), 0},
        {"ab-xx-xx : Monthly", QDate(2016, 3, 10), 0},
        {"01-01-xx : Yearly", QDate(1, 1, 1), 2025},
        {"01-xx-xx : Monthly", QDate(1, 1, 1), 2025 * 12 + 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unlistedCount(c.dateText, c.lastDay, today), c.count)
            << c.dateText << " " << c.lastDay.toString(Qt::ISODate).toStdString();
}

TEST(MissedRemindersTest, UnlistedOnesAreSummedOnAPlainLineBeforeTheListedOnes)
{
    EventList list;
    list.reset({{"09-xx-xx : Monthly", "0", "rent", "N"},
                {"01-12-2025", "0", "dentist", "N"},
                {"Monday : Weekly", "0", "gym", "N"}});
    const auto missed = missedOccurrences(list, QDate(2025, 10, 20), QDate(2026, 3, 10));
    // 9 November, 1 and 9 December, 9 January
    EXPECT_EQ(missed, (std::vector<MissedOccurrence>{{QDate(2026, 2, 7), kUnlisted, 4},
                                                     {QDate(2026, 2, 9), 0},
                                                     {QDate(2026, 3, 9), 0}}));
    ReminderList view;
    addMissedReminders(list, missed, '/', view);
    ASSERT_EQ(view.items.size(), 10u);
    EXPECT_EQ(view.items[0],
              (ReminderItem{ItemPlacement::NewLine, " Missed before 07/02/2026: 4 more", kPlain}));
    EXPECT_EQ(view.items[1].placement, ItemPlacement::BreakLine);
    EXPECT_EQ(view.items[2].text, " Missed, on 09/02/2026:");
    EXPECT_TRUE(list.row(0).isPending());
    EXPECT_FALSE(list.row(1).isPending());  // only counted

    // nothing within the limit: the count stands alone
    list.clearRow(0);  // a removal leaves a blank row
    EXPECT_EQ(missedOccurrences(list, QDate(2025, 10, 20), QDate(2026, 3, 10)),
              (std::vector<MissedOccurrence>{{QDate(2026, 2, 7), kUnlisted, 1}}));
}

TEST(MissedRemindersTest, ListedByDayThenListOrderUnderTheirHeadingAndMadePending)
{
    EventList list;
    list.reset({{"09-xx-xx : Monthly", "0", "rent", "N"},
                {"08-03-2026", "0", "dentist", "N"},
                {"09-03-2026", "0", "call", "N"},
                {"12-03-2026", "0", "later", "N"}});
    const auto missed = missedOccurrences(list, QDate(2026, 3, 7), QDate(2026, 3, 10));
    EXPECT_EQ(missed, (std::vector<MissedOccurrence>{
                          {QDate(2026, 3, 8), 1}, {QDate(2026, 3, 9), 0}, {QDate(2026, 3, 9), 2}}));
    ReminderList view;
    addMissedReminders(list, missed, '/', view);
    ASSERT_EQ(view.items.size(), 12u);
    EXPECT_EQ(view.items[0],
              (ReminderItem{ItemPlacement::NewLine, " Missed, on 08/03/2026:", kMissed}));
    EXPECT_EQ(view.items[2].text, "dentist");
    EXPECT_EQ(view.items[4].text, " Missed, on 09/03/2026:");
    EXPECT_EQ(view.items[6].text, "rent");
    EXPECT_EQ(view.items[10].text, "call");
    for (int row : {0, 1, 2})
        EXPECT_TRUE(list.row(row).isPending()) << row;
    EXPECT_FALSE(list.row(3).isPending());
}

TEST(MissedRemindersTest, LastDayIsKeptPerEventsFile)
{
    QTemporaryDir state;
    const LastReminderDay one(state.path(), "/a/Events.dat"), two(state.path(), "/b/Events.dat");
    EXPECT_FALSE(one.read());
    one.write(QDate(2026, 3, 10));
    EXPECT_EQ(one.read(), QDate(2026, 3, 10));
    EXPECT_EQ(LastReminderDay(state.path(), "/a/Events.dat").read(), QDate(2026, 3, 10));
    EXPECT_FALSE(two.read());
    EXPECT_NE(one.path(), two.path());

    const LastReminderDay nowhere(QString(), "/a/Events.dat");
    nowhere.write(QDate(2026, 3, 10));
    EXPECT_FALSE(nowhere.read());
}

}  // namespace
