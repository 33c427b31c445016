// The scheduler on its own: timers, the pending check, answers and the day change, with a
// fixed clock and steppable ticks; no window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "events/ini_file.h"
#include "platform/fake_platform.h"
#include "reminders/reminder_scheduler.h"

using namespace vorundix;

namespace {

class ReminderSchedulerTest : public ::testing::Test {
protected:
    ReminderSchedulerTest()
    {
        platform.setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));  // a Tuesday
        events.reset({{"10-03-xx : Yearly", "0", "today's event", "N"},
                      {"11-03-xx : Yearly", "0", "tomorrow's event", "N"}});
        settings = {600000, "AttentionM.wav", 1};
    }
    // Lets `ms` pass in steps of at most one second, as the running program would see it.
    void pass(uint32_t ms)
    {
        for (; ms > 0; ms -= std::min<uint32_t>(ms, 1000)) {
            platform.advance(std::min<uint32_t>(ms, 1000));  // fires what is due
        }
    }
    std::vector<std::string> storedFlags() const
    {
        const IniFile ini = IniFile::load(file.path());
        return {ini.readString("Pending", "1", ""), ini.readString("Pending", "2", "")};
    }

    QTemporaryDir dir;
    FakePlatform platform;
    EventList events;
    Settings settings;
    EventsFile file{QDir(dir.path()).filePath("Events.dat"), events, settings};
    ReminderScheduler scheduler{platform, events, settings, file};
};

TEST_F(ReminderSchedulerTest, StartUpWorksOutTodaysRemindersAndSoundsOnceShown)
{
    scheduler.start();
    const std::vector<ReminderItem> items = scheduler.workOutReminders();
    ASSERT_GT(items.size(), 1u);
    EXPECT_EQ(events.row(0).pendingFlag, kPending);
    EXPECT_EQ(events.row(1).pendingFlag, kNotPending);
    scheduler.alertShown(true);
    scheduler.alertShown(true);
    EXPECT_EQ(platform.played(), std::vector<std::string>{"AttentionM.wav"});
    EXPECT_EQ(platform.nextWakeUp(), 1000);  // the clock, then the check every 30 s
    QSignalSpy ticked(&scheduler, &ReminderScheduler::clockTicked);
    QSignalSpy over(&scheduler, &ReminderScheduler::displayPeriodOver);
    pass(kInitialDisplayPeriod);
    EXPECT_EQ(ticked.count(), 20);
    EXPECT_EQ(over.count(), 0);  // nothing on screen to time out
}

TEST_F(ReminderSchedulerTest, NothingDueGivesTheNoRemindersLines)
{
    events.reset({});
    const std::vector<ReminderItem> items = scheduler.workOutReminders();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items.back().text, "No reminders for today.");
}

TEST_F(ReminderSchedulerTest, PendingEventComesWithItsLinesOnceTheIntervalHasPassed)
{
    scheduler.start();
    scheduler.workOutReminders();
    QSignalSpy due(&scheduler, &ReminderScheduler::pendingDue);
    pass(599000);
    EXPECT_EQ(due.count(), 0);
    pass(30000);  // the next 30-second check
    ASSERT_EQ(due.count(), 1);
    EXPECT_EQ(due.at(0).at(0).toStringList(),
              (QStringList{"Action scheduled for:  10-03-xx : Yearly",
                           "Event description: ", "today's event"}));
}

TEST_F(ReminderSchedulerTest, DisplayPeriodRunsForTheChosenDurationThenTellsTheWindow)
{
    scheduler.start();
    QSignalSpy over(&scheduler, &ReminderScheduler::displayPeriodOver);
    scheduler.pendingShown();
    EXPECT_EQ(platform.played(), std::vector<std::string>{"AttentionM.wav"});
    pass(299000);
    EXPECT_EQ(over.count(), 0);
    pass(1000);
    EXPECT_EQ(over.count(), 1);
    pass(600000);
    EXPECT_EQ(over.count(), 1);  // once
}

TEST_F(ReminderSchedulerTest, AnswersAreStoredAtOnceAndTheCountRestartsOnClosing)
{
    scheduler.start();
    scheduler.workOutReminders();
    pass(630000);
    scheduler.pendingShown();
    QSignalSpy over(&scheduler, &ReminderScheduler::displayPeriodOver);
    scheduler.answerPending(PendingAnswer::Discard);
    EXPECT_EQ(storedFlags(), (std::vector<std::string>{"N", "N"}));
    events.setPendingFlag(1, kPending);
    scheduler.pendingClosed();
    QSignalSpy due(&scheduler, &ReminderScheduler::pendingDue);
    pass(599000);
    EXPECT_EQ(due.count(), 0);  // the interval counts from the closing
    pass(1000);
    EXPECT_EQ(due.count(), 1);
    EXPECT_EQ(over.count(), 0);  // the answer stopped the display period
}

// With a 10-minute interval, "In 30 minutes" brings the event back after 30 minutes, not 10.
TEST_F(ReminderSchedulerTest, ASnoozeLongerThanTheIntervalIsNotCutShort)
{
    scheduler.start();
    scheduler.workOutReminders();
    QSignalSpy due(&scheduler, &ReminderScheduler::pendingDue);
    pass(600000);
    ASSERT_EQ(due.count(), 1);
    scheduler.pendingShown();
    scheduler.snoozePending(30 * 60000);
    scheduler.pendingClosed();
    pass(29 * 60000);
    EXPECT_EQ(due.count(), 1);
    pass(60000);
    EXPECT_EQ(due.count(), 2);
    EXPECT_EQ(due.at(1).at(0).toStringList().last(), "today's event");
}

TEST_F(ReminderSchedulerTest, DayChangeSavesReloadsAndAnnouncesTheNewDay)
{
    scheduler.start();
    scheduler.workOutReminders();
    scheduler.alertShown(true);
    QSignalSpy newDay(&scheduler, &ReminderScheduler::newDay);
    bool dialogOpen = true;
    scheduler.setReloadBlocked([&] { return dialogOpen; });
    platform.setNow(QDateTime(QDate(2026, 3, 11), QTime(0, 0, 1)));
    pass(30000);
    EXPECT_EQ(newDay.count(), 0);  // waits for the dialog
    dialogOpen = false;
    pass(30000);
    ASSERT_EQ(newDay.count(), 1);
    EXPECT_EQ(newDay.at(0).at(0).toDate(), QDate(2026, 3, 11));
    EXPECT_EQ(storedFlags(), (std::vector<std::string>{"Y", "N"}));  // saved before the reload
    scheduler.workOutReminders();
    EXPECT_EQ(events.row(1).pendingFlag, kPending);
    scheduler.alertShown(true);
    EXPECT_EQ(platform.played().size(), 2u);  // the new day's first showing sounds
}

// A check due at the moment the day changes (the clock moved on while the machine slept) shows
// the new day's list and leaves it in view for a whole interval, as a start does.
TEST_F(ReminderSchedulerTest, ANewDaysListGetsItsIntervalBeforeThePendingCheck)
{
    scheduler.start();
    scheduler.setClockWanted(false);  // only the pending check sees the day change
    scheduler.workOutReminders();
    QSignalSpy newDay(&scheduler, &ReminderScheduler::newDay);
    QSignalSpy due(&scheduler, &ReminderScheduler::pendingDue);
    pass(599000);
    platform.setNow(QDateTime(QDate(2026, 3, 11), QTime(0, 0, 1)));
    pass(1000);
    ASSERT_EQ(newDay.count(), 1);
    EXPECT_EQ(due.count(), 0);
    pass(599000);
    EXPECT_EQ(due.count(), 0);
    pass(1000);
    EXPECT_EQ(due.count(), 1);
}

TEST_F(ReminderSchedulerTest, ClockTicksOnlyWhileWanted)
{
    scheduler.start();
    QSignalSpy ticked(&scheduler, &ReminderScheduler::clockTicked);
    scheduler.setClockWanted(false);
    pass(5000);
    EXPECT_EQ(ticked.count(), 0);
    EXPECT_EQ(platform.nextWakeUp(), 25000);  // only the check wakes it
    scheduler.setClockWanted(true);
    EXPECT_EQ(ticked.count(), 1);  // at once
    pass(2000);
    EXPECT_EQ(ticked.count(), 3);
}

// Starts of the program on given days, with a state folder kept between them.
class CatchUpTest : public ::testing::Test {
protected:
    CatchUpTest() { platform.setStateDirectory(QDir(state.path()).filePath("vorundix")); }
    std::vector<ReminderItem> startOn(QDate day)
    {
        platform.setNow(QDateTime(day, QTime(9, 0)));
        events.reset({{"10-03-xx : Yearly", "0", "today's", "N"},
                      {"07-03-2026", "0", "missed once", "N"},
                      {"Saturday : Weekly", "0", "weekly", "N"}});
        ReminderScheduler scheduler(platform, events, settings, file);
        scheduler.start();
        return scheduler.workOutReminders();
    }
    static std::vector<std::string> texts(const std::vector<ReminderItem>& items)
    {
        std::vector<std::string> texts;
        for (const ReminderItem& item : items) {
            if (!item.text.empty() && item.text != " ")
                texts.push_back(item.text);
        }
        return texts;
    }

    QTemporaryDir state, dir;
    FakePlatform platform;
    EventList events;
    Settings settings = Settings::defaults();
    EventsFile file{QDir(dir.path()).filePath("Events.dat"), events, settings};
};

TEST_F(CatchUpTest, MissedDaysComeAfterTodaysItemsOnceAndOnlyWhenSomethingWasRemembered)
{
    EXPECT_EQ(texts(startOn(QDate(2026, 3, 5))),
              std::vector<std::string>{"No reminders for today."});
    EXPECT_EQ(
        texts(startOn(QDate(2026, 3, 10))),
        (std::vector<std::string>{"Today:", "today's", " Missed, on 07-03-2026:", "missed once"}));
    EXPECT_TRUE(events.row(1).isPending());
    EXPECT_FALSE(events.row(2).isPending());  // weekly: not caught up
    // the marks went to the file before the day was remembered
    EventList stored;
    Settings storedSettings;
    EventsFile(file.path(), stored, storedSettings).load();
    EXPECT_TRUE(stored.row(1).isPending());
    EXPECT_EQ(texts(startOn(QDate(2026, 3, 10))), (std::vector<std::string>{"Today:", "today's"}));
}

TEST_F(CatchUpTest, FirstRunListsNothingMissedAndMissedItemsStandWithoutTheNoRemindersText)
{
    EXPECT_EQ(texts(startOn(QDate(2026, 3, 4))),
              std::vector<std::string>{"No reminders for today."});  // first run
    const auto items = startOn(QDate(2026, 3, 9));
    EXPECT_EQ(texts(items), (std::vector<std::string>{" Missed, on 07-03-2026:", "missed once"}));
    EXPECT_EQ(items.front().text, " ");  // the first item of every list
    EXPECT_EQ(texts(startOn(QDate(2026, 3, 8))),
              std::vector<std::string>{"No reminders for today."});  // a clock set back
}

// A clock once set years ahead left a remembered day in the future: it counts as today, so the
// catch-up works again from the next start on.
TEST_F(CatchUpTest, ARememberedDayInTheFutureCountsAsToday)
{
    startOn(QDate(2030, 1, 1));
    EXPECT_EQ(texts(startOn(QDate(2026, 3, 5))),
              std::vector<std::string>{"No reminders for today."});
    EXPECT_EQ(
        texts(startOn(QDate(2026, 3, 10))),
        (std::vector<std::string>{"Today:", "today's", " Missed, on 07-03-2026:", "missed once"}));
}

TEST_F(CatchUpTest, SwitchedOffNothingIsCaughtUp)
{
    startOn(QDate(2026, 3, 5));
    settings.showMissed = false;
    EXPECT_EQ(texts(startOn(QDate(2026, 3, 10))), (std::vector<std::string>{"Today:", "today's"}));
    EXPECT_FALSE(events.row(1).isPending());
}

}  // namespace
