/*
 * Drives the reminder cycle with a fake platform whose ticks the test advances by hand, over a
 * fixed four-row event list. The tests cover when the pending check falls due and which row it
 * picks, how an answer reaches the event that was shown even after the list is read again, which
 * dates count as a new day, and when the sound may play. The display period, the wrapping due test
 * and the memo lines are checked with the same tables as the pending-cycle tests.
 */
#include <gtest/gtest.h>

#include "platform/fake_platform.h"
#include "reminders/reminder_cycle.h"

using namespace vorundix;

namespace {

class ReminderCycleTest : public ::testing::Test {
protected:
    ReminderCycleTest()
    {
        settings.checkInterval = 600000;
        settings.pendingDuration = 1;
        // Flags Y, N, Y, y: only rows 0 and 2 carry the exact pending flag, so the last pending
        // row is 2.
        events.reset({{"1-1-xx : Yearly", "0", "a", "Y"},
                      {"2-1-xx : Yearly", "0", "b", "N"},
                      {"3-1-xx : Yearly", "0", "c", "Y"},
                      {"4-1-xx : Yearly", "0", "d", "y"}});
    }
    FakePlatform platform;
    // Declared after `platform`, which it is built on, so the platform already exists when the
    // cycle is made.
    ReminderCycle cycle{platform, QDate(2026, 3, 10)};
    EventList events;
    Settings settings;
};

TEST_F(ReminderCycleTest, PendingCheckFindsTheLastPendingRowOnceTheIntervalHasPassed)
{
    platform.advance(599999);  // the interval counts from the cycle's making
    EXPECT_EQ(cycle.pendingCheck(events, settings), -1);
    EXPECT_EQ(cycle.pendingRow(), -1);
    platform.advance(1);
    EXPECT_EQ(cycle.pendingCheck(events, settings), 2);  // "y" is not pending
    EXPECT_EQ(cycle.pendingRow(), 2);
    // Restarting the count makes the next check not due yet, so it gives -1 while row 2 is still
    // pending.
    cycle.restartCheckCount();
    EXPECT_EQ(cycle.pendingCheck(events, settings), -1);

    events.reset({{"1-1-xx : Yearly", "0", "a", "N"}});
    platform.advance(600000);
    EXPECT_EQ(cycle.pendingCheck(events, settings), -1);
    EXPECT_EQ(cycle.pendingRow(), 2);  // keeps the row last shown
}

TEST_F(ReminderCycleTest, AnswerGoesToTheEventShownWhereverItMovedAndNeverPastTheList)
{
    platform.advance(600000);
    cycle.pendingCheck(events, settings);
    cycle.answerPending(events, PendingAnswer::Discard);
    EXPECT_EQ(events.row(2).pendingFlag, "N");
    cycle.answerPending(events, PendingAnswer::Later);
    EXPECT_EQ(events.row(2).pendingFlag, "Y");

    events.reset({{"3-1-xx : Yearly", "0", "c", "Y"},
                  {"1-1-xx : Yearly", "0", "a", "Y"},
                  {"5-1-xx : Yearly", "0", "e", "Y"}});  // read again: its rows moved
    cycle.answerPending(events, PendingAnswer::Discard);
    EXPECT_EQ(events.row(0).pendingFlag, "N");  // the event shown
    EXPECT_EQ(events.row(2).pendingFlag, "Y");  // not the one now in its place

    events.reset({{"1-1-xx : Yearly", "0", "a", "Y"}});  // reloaded shorter meanwhile
    // The event shown is not in this shorter list, so the Discard must neither touch the pending
    // row that is there nor reach past the list's end.
    cycle.answerPending(events, PendingAnswer::Discard);
    EXPECT_EQ(events.row(0).pendingFlag, "Y");
    EXPECT_EQ(events.rowCount(), 2);
}

TEST_F(ReminderCycleTest, OnlyALaterDateIsANewDay)
{
    // Only a date strictly after the cycle's day of 10 March 2026 is new: the same day, and
    // earlier ones even a year back, are not.
    const std::pair<QDate, bool> cases[] = {{QDate(2026, 3, 10), false},
                                            {QDate(2026, 3, 9), false},
                                            {QDate(2025, 12, 31), false},
                                            {QDate(2026, 3, 11), true},
                                            {QDate(2027, 1, 1), true}};
    for (const auto& [day, newDay] : cases)
        EXPECT_EQ(cycle.isNewDay(day), newDay) << day.toString().toStdString();
}

TEST_F(ReminderCycleTest, OnlyTheFirstShowingPlaysTheSound)
{
    EXPECT_TRUE(cycle.firstShowing());
    EXPECT_FALSE(cycle.firstShowing());
    cycle.resetFirstShowing();  // a new day
    EXPECT_TRUE(cycle.firstShowing());
}

TEST(DisplayPeriodTest, FollowsTheChosenDurationButEndsBeforeTheNextCheck)
{
    struct Case {
        uint32_t duration, interval, previous, period;
    };
    // With a 600000 interval, duration 1 gives the smaller of 300000 and 600000 - 10000, so
    // 300000; with a 7200000 interval, duration 3 gives 3600000, as the cut of 7190000 is larger.
    const Case cases[] = {{1, 600000, 20000, 300000},
                          {1, 300000, 20000, 290000},
                          {2, 600000, 20000, 590000},
                          {2, 1800000, 20000, 900000},
                          {3, 3600000, 20000, 3590000},
                          {3, 7200000, 20000, 3600000},
                          {4, 21600000, 20000, 21590000},
                          {4, 3600000, 1, 3590000},
                          {0, 3600000, 20000, 20000},
                          {5, 3600000, 777, 777},
                          // an interval of 10 s or less has no room for the cut: the initial 20 s
                          {4, 0, 5, 20000},
                          {4, 10000, 5, 20000},
                          {1, 5000, 5, 20000},
                          {4, 10001, 5, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(displayPeriod(c.duration, c.interval, c.previous), c.period)
            << c.duration << " " << c.interval;
}

TEST(CheckIsDueTest, CountsUnsignedAcrossTheTickWrap)
{
    EXPECT_FALSE(checkIsDue(1000 + 3599999, 1000, 3600000));
    EXPECT_TRUE(checkIsDue(1000 + 3600000, 1000, 3600000));
    // 0x1000 - 0xFFFFF000 is 0x2000 once wrapped to 32 bits, so that interval is just due and one
    // more is not.
    EXPECT_TRUE(checkIsDue(0x00001000u, 0xFFFFF000u, 0x2000));
    EXPECT_FALSE(checkIsDue(0x00001000u, 0xFFFFF000u, 0x2001));
    EXPECT_TRUE(checkIsDue(5, 5, 0));  // no interval: due at every check
}

TEST(PendingMemoTest, ThreeLinesWithTheStoredDate)
{
    // The first line repeats the row's stored date text as written, not a date worked out from the
    // day passed in.
    EXPECT_EQ(pendingLines({"25-12-xx : Yearly", "3", "Christmas", "Y"}, QDate(2026, 12, 25)),
              (QStringList{"Action scheduled for:  25-12-xx : Yearly",
                           "Event description: ", "Christmas"}));
}

}  // namespace
