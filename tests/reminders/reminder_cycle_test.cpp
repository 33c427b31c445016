#include <gtest/gtest.h>

#include "platform/fake_platform.h"
#include "reminders/reminder_cycle.h"

using namespace vorundix;

namespace {

class ReminderCycleTest : public ::testing::Test {
protected:
    ReminderCycleTest()
    {
        settings.CheckInterval = 600000;
        settings.PendingDuration = 1;
        events.reset({{"1-1-xx : Yearly", "0", "a", "Y"},
                      {"2-1-xx : Yearly", "0", "b", "N"},
                      {"3-1-xx : Yearly", "0", "c", "Y"},
                      {"4-1-xx : Yearly", "0", "d", "y"}});
    }
    FakePlatform platform;
    ReminderCycle cycle{platform, QDate(2026, 3, 10)};
    EventList events;
    Settings settings;
};

TEST_F(ReminderCycleTest, PendingCheckFindsTheLastPendingRowOnceTheIntervalHasPassed)
{
    EXPECT_EQ(cycle.CheckStartTick, platform.ticks());
    platform.advance(599999);
    EXPECT_EQ(cycle.pendingCheck(events, settings), -1);
    EXPECT_EQ(cycle.PendingRow, -1);
    platform.advance(1);
    EXPECT_EQ(cycle.pendingCheck(events, settings), 2);  // "y" is not pending
    EXPECT_EQ(cycle.PendingRow, 2);
    cycle.restartCheckCount();
    EXPECT_EQ(cycle.pendingCheck(events, settings), -1);

    events.reset({{"1-1-xx : Yearly", "0", "a", "N"}});
    platform.advance(600000);
    EXPECT_EQ(cycle.pendingCheck(events, settings), -1);
    EXPECT_EQ(cycle.PendingRow, 2);  // keeps the row last shown
}

TEST_F(ReminderCycleTest, AnswerGoesToTheRowShownAndNeverPastTheList)
{
    platform.advance(600000);
    cycle.pendingCheck(events, settings);
    cycle.answerPending(events, "N");
    EXPECT_EQ(events.row(2).PendingFlag, "N");

    events.reset({{"1-1-xx : Yearly", "0", "a", "Y"}});  // reloaded shorter meanwhile
    cycle.answerPending(events, "N");
    EXPECT_EQ(events.row(0).PendingFlag, "Y");
    EXPECT_EQ(events.rowCount(), 2);
}

TEST_F(ReminderCycleTest, OnlyALaterDateIsANewDay)
{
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
    cycle.AlertShown = false;  // a new day
    EXPECT_TRUE(cycle.firstShowing());
}

}  // namespace
