/*
 * Runs the whole program under a test fixture with a fake platform, a clock that reads 10 March
 * 2026 at 09:00 unless a test sets it, and ticks the test passes by hand. Each test writes an
 * events file, starts the program, then works the alert window, the pending window, the Events
 * Manager form and the tray menu as a user would. It checks what each window shows, how many
 * sounds play, which pending flags change in memory and in the stored file, and when the program
 * next wakes up.
 */
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTextDocument>
#include <QTest>

#include "tests/support/app_fixture.h"
#include "reminders/reminder_view.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

// One check interval of 10 minutes in milliseconds, the unit every interval and every `pass` here
// takes.
constexpr uint32_t kTenMinutes = 600000;

class ReminderWindowsTest : public AppFixture {
protected:
    // The defaults give a 10-minute interval and display duration 4, which keeps a pending window
    // up until 10 s before the next check; `sounds` counts plays of the sound named here.
    void startWith(const std::vector<EventRow>& rows, uint32_t interval = kTenMinutes,
                   uint32_t duration = 4)
    {
        writeEvents(eventsFileWith(rows, interval, "AttentionF.wav", duration));
        start();
    }
    QString memo() { return child<QPlainTextEdit>(pending(), "PendingMemo")->toPlainText(); }
    size_t sounds() const { return platform.played().size(); }
};

TEST_F(ReminderWindowsTest, StartShowsTheDaysRemindersWithTheSoundOnce)
{
    // One row due today gives five items, as the test with an unreadable row shows, so tomorrow's
    // row, with 1 in its second field, adds four more to reach nine.
    startWith({{"10-03-2026", "0", "today's event", "N"}, {"11-03-2026", "1", "tomorrow", "N"}});
    EXPECT_TRUE(alert().isVisible());
    EXPECT_EQ(child<ReminderView>(alert(), "ReminderView")->itemCount(), 9);
    EXPECT_TRUE(
        child<ReminderView>(alert(), "ReminderView")->toPlainText().contains("today's event"));
    EXPECT_EQ(platform.played(), std::vector<std::string>{"AttentionF.wav"});
    EXPECT_EQ(child<QLabel>(alert(), "lblToday")->text(), "Today is 10-03-2026 - 09:00:00");
    // Showing today's event marks it pending, which is what later brings it back in the pending
    // window.
    EXPECT_EQ(ctx->events.row(0).pendingFlag, "Y");

    child<QPushButton>(alert(), "btnExit")->click();
    EXPECT_FALSE(alert().isVisible());
    emit tray().icon().activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(alert().isVisible());
    EXPECT_EQ(sounds(), 1u);  // later showings are silent
}

// A long list shows its first screen, filled, with the window; the rest follows at the next
// turn of the event loop, in list order.
TEST_F(ReminderWindowsTest, LongListShowsItsBeginningFirstAndTheRestRightAfter)
{
    // 10 March 2026 is a Tuesday, so all 1000 weekly rows fall due today, and each brings its own
    // "Today:" heading.
    std::vector<EventRow> rows;
    for (int i = 0; i < 1000; ++i)
        rows.push_back({"Tuesday : Weekly", "0", "event " + std::to_string(i), "N"});
    writeEvents(eventsFileWith(rows));
    makeWindows();  // no turn of the event loop yet
    auto* view = child<ReminderView>(alert(), "ReminderView");
    EXPECT_TRUE(view->toPlainText().contains("event 0\n"));
    EXPECT_FALSE(view->toPlainText().contains("event 999"));
    // The first batch alone fills at least the visible height, so the window never shows half
    // empty while the rest is added.
    EXPECT_GE(view->document()->size().height(), view->viewport()->height());
    ASSERT_TRUE(waitUntil([view] { return view->toPlainText().contains("event 999"); }));
    const QString text = view->toPlainText();
    EXPECT_EQ(text.count("Today:"), 1000);
    EXPECT_LT(text.indexOf("event 998\n"), text.indexOf("event 999"));
    // Adding the rest must leave the view at the top of the list.
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
}

TEST_F(ReminderWindowsTest, NothingDueSaysSoAndStillPlaysTheSound)
{
    // A row dated long ago gives nothing to list, yet the alert still shows and plays its sound.
    startWith({{"01-01-2020", "0", "long ago", "N"}});
    const auto& items = child<ReminderView>(alert(), "ReminderView")->items();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items.back(), (ReminderItem{ItemPlacement::Centred, "No reminders for today.", 0}));
    EXPECT_TRUE(alert().isVisible());
    EXPECT_EQ(sounds(), 1u);
}

TEST_F(ReminderWindowsTest, UnreadableRowIsReportedAndTheWindowShownAnyway)
{
    startWith({{"10-03-2026", "0", "fine", "N"}, {"31-04-2026", "0", "bad", "N"}});
    // April has 30 days, so 31-04-2026 is no date: the row is reported in a message and left out,
    // and the valid row still gives its five items.
    EXPECT_EQ(platform.messageTexts(), QStringList{"Invalid argument to date encode"});
    EXPECT_TRUE(alert().isVisible());
    EXPECT_EQ(child<ReminderView>(alert(), "ReminderView")->itemCount(), 5);
    EXPECT_EQ(sounds(), 1u);
    pass(kTenMinutes);  // the checks go on
    EXPECT_TRUE(pending().isVisible());
}

TEST_F(ReminderWindowsTest, PendingEventComesBackAfterTheIntervalUntilDiscarded)
{
    startWith({{"10-03-2026", "0", "dentist", "N"}});
    // Checks run every 30 s: 30 s short of the interval nothing shows, and the check at the full
    // interval shows the row that was marked pending at start.
    pass(kTenMinutes - 30000);
    EXPECT_FALSE(pending().isVisible());
    pass(30000);
    ASSERT_TRUE(pending().isVisible());
    EXPECT_FALSE(alert().isVisible());
    EXPECT_EQ(memo(), "Action scheduled for:  10-03-2026\nEvent description: \ndentist");
    // One sound for the alert at start, one for this pending window.
    EXPECT_EQ(sounds(), 2u);

    // while open it is refilled every 30 s, without a new sound
    pass(30000);
    EXPECT_EQ(sounds(), 2u);

    // Discarding hides the pending window without bringing the alert back, empties the memo and
    // writes N at once under key 1 of the Pending section, the keys numbering rows from 1.
    child<QPushButton>(pending(), "btnDiscard")->click();
    EXPECT_FALSE(pending().isVisible());
    EXPECT_FALSE(alert().isVisible());  // stays hidden
    EXPECT_EQ(memo(), "");
    EXPECT_EQ(ctx->events.row(0).pendingFlag, "N");
    EXPECT_EQ(stored().readString("Pending", "1", ""), "N");
    // With the flag cleared, no later check finds a pending row.
    pass(3 * kTenMinutes);
    EXPECT_FALSE(pending().isVisible());
}

TEST_F(ReminderWindowsTest, UntilTheNextWindowEndsTenSecondsBeforeTheNextCheck)
{
    startWith({{"10-03-2026", "0", "dentist", "N"}});
    pass(kTenMinutes);
    ASSERT_TRUE(pending().isVisible());
    // Duration 4 ends the display 10 s before the next check: 600000 - 10000 = 590000 ms.
    EXPECT_EQ(pendingShownFor(), kTenMinutes - 10000);
    // Being shown does not clear the pending flag.
    EXPECT_EQ(ctx->events.row(0).pendingFlag, "Y");
}

TEST_F(ReminderWindowsTest, RemindMeLaterSavesAndComesBackOneIntervalLater)
{
    startWith({{"10-03-2026", "0", "call mum", "N"}});
    pass(kTenMinutes);
    ASSERT_TRUE(pending().isVisible());
    // Remind me Later stores Y and times the next showing from this click.
    child<QPushButton>(pending(), "btnRemindLater")->click();
    EXPECT_FALSE(pending().isVisible());
    EXPECT_EQ(stored().readString("Pending", "1", ""), "Y");
    // 599 s after the click the interval has not passed; the check within the next 30 s finds it
    // due and shows the window, with a third sound.
    pass(kTenMinutes - 1000);
    EXPECT_FALSE(pending().isVisible());
    pass(30000);
    EXPECT_TRUE(pending().isVisible());
    EXPECT_EQ(sounds(), 3u);
}

TEST_F(ReminderWindowsTest, DisplayTimeoutClosesTheWindowAndTheEventStaysPending)
{
    // Duration 1 is 5 minutes, which fits inside the 10-minute interval less 10 s, so it is not
    // cut.
    startWith({{"10-03-2026", "0", "x", "N"}}, kTenMinutes, 1);  // 5 minutes
    pass(kTenMinutes);
    ASSERT_TRUE(pending().isVisible());
    EXPECT_EQ(pendingShownFor(), 300000u);
    EXPECT_EQ(ctx->events.row(0).pendingFlag, "Y");
    // The timeout hides the window but leaves the event pending, so a later check brings it back.
    pass(kTenMinutes + 30000);
    EXPECT_TRUE(pending().isVisible());
}

TEST_F(ReminderWindowsTest, TitleBarCloseLeavesTheDisplayTimerRunning)
{
    startWith({{"10-03-2026", "0", "x", "N"}}, kTenMinutes, 1);
    pass(kTenMinutes);
    ASSERT_TRUE(pending().isVisible());
    // Closed by hand 60 s into the 300 s display; the display timer still ends 240 s later, and
    // the next showing is timed from that end: nothing 570 s after it, the window back by 600 s.
    pass(60000);
    pending().close();
    EXPECT_FALSE(pending().isVisible());
    pass(240000);  // the display timer runs out and closes it once more: the count restarts
    pass(kTenMinutes - 30000);
    EXPECT_FALSE(pending().isVisible());
    pass(30000);
    EXPECT_TRUE(pending().isVisible());
}

TEST_F(ReminderWindowsTest, LastPendingRowWinsAndOnlyExactYCounts)
{
    // Lower-case y is not pending, so the last pending row is "second".
    startWith({{"01-01-2026", "0", "first", "Y"},
               {"02-01-2026", "0", "second", "Y"},
               {"03-01-2026", "0", "lower case", "y"}});
    pass(kTenMinutes);
    EXPECT_TRUE(memo().endsWith("second"));
    child<QPushButton>(pending(), "btnRemindLater")->click();
    pass(kTenMinutes);
    EXPECT_TRUE(memo().endsWith("second"));  // the rows above are never shown while it stays
    // Once "second" is discarded, the last pending row left is "first".
    child<QPushButton>(pending(), "btnDiscard")->click();
    pass(kTenMinutes);
    EXPECT_TRUE(memo().endsWith("first"));
}

TEST_F(ReminderWindowsTest, NoIntervalMeansACheckEveryThirtySeconds)
{
    startWith({}, 0, 0);  // a hand-edited file
    // The list is replaced after start by a row already pending; with an interval of 0 every check
    // is due, so the first 30-second check shows it.
    ctx->events.reset({{"01-01-2026", "0", "old", "Y"}});
    pass(30000);
    ASSERT_TRUE(pending().isVisible());
    // Duration 0 keeps the previous period, and an interval of 0 leaves no room for the 10 s cut,
    // so the initial 20000 ms applies.
    EXPECT_EQ(pendingShownFor(), 20000u);
    pass(10000);  // the next 30-second check
    EXPECT_TRUE(pending().isVisible());
}

TEST_F(ReminderWindowsTest, CheckIntervalSurvivesTheTickWrap)
{
    // Ticks start 100000 ms before the 32-bit counter wraps, so the moment the check falls due
    // lies past the wrap and only an unsigned difference of ticks finds it.
    platform.setTicks(0xFFFFFFFFu - 100000);
    startWith({{"10-03-2026", "0", "x", "N"}});
    pass(kTenMinutes - 30000);
    EXPECT_FALSE(pending().isVisible());
    pass(30000);
    EXPECT_TRUE(pending().isVisible());
}

TEST_F(ReminderWindowsTest, RowAddedLaterIsShownWithinThirtySeconds)
{
    startWith({{"01-01-2026", "0", "old", "N"}});
    // Twenty minutes pass with nothing pending; the flag set afterwards is found by the next
    // 30-second check, as the interval has long passed.
    pass(2 * kTenMinutes);
    EXPECT_FALSE(pending().isVisible());
    ctx->events.setPendingFlag(0, "Y");
    pass(30000);
    EXPECT_TRUE(pending().isVisible());
}

TEST_F(ReminderWindowsTest, FailedSaveKeepsTheWindowOpenWithItsTimerStopped)
{
    startWith({{"10-03-2026", "0", "x", "N"}});
    pass(kTenMinutes);
    ASSERT_TRUE(pending().isVisible());
    QFile::remove(eventsPath());
    QDir().mkpath(eventsPath());  // the file cannot be replaced now
    child<QPushButton>(pending(), "btnDiscard")->click();
    // The Discard cannot be written, so a message starting "Unable to" is shown, the window stays
    // open, and the flag in memory is already N.
    EXPECT_TRUE(platform.messageTexts().last().startsWith("Unable to"));
    EXPECT_TRUE(pending().isVisible());
    EXPECT_EQ(ctx->events.row(0).pendingFlag, "N");
    pass(kTenMinutes);  // no display period closes it
    EXPECT_TRUE(pending().isVisible());
}

TEST_F(ReminderWindowsTest, ClockRewritesBothLabelsEverySecond)
{
    startWith({});
    pass(1000);
    // The alert's label and the Events Manager's label space the date and the dash differently.
    EXPECT_EQ(child<QLabel>(alert(), "lblToday")->text(), "Today is 10-03-2026 - 09:00:01");
    EXPECT_EQ(child<QLabel>(form(), "lblToday")->text(), "Today is  10-03-2026  -  09:00:01");
}

TEST_F(ReminderWindowsTest, NewDayBringsItsOwnRemindersWithoutLosingFlags)
{
    // Two seconds before midnight, so the day changes during the test.
    platform.setNow(QDateTime(QDate(2026, 3, 10), QTime(23, 59, 58)));
    startWith({{"10-03-2026", "0", "today", "N"}, {"11-03-2026", "0", "tomorrow", "N"}});
    EXPECT_EQ(ctx->events.row(0).pendingFlag, "Y");
    alert().hide();
    pass(1000);
    EXPECT_FALSE(alert().isVisible());
    pass(2000);  // past midnight
    // The new day shows the hidden alert again, with its own sound.
    EXPECT_TRUE(alert().isVisible());
    EXPECT_EQ(sounds(), 2u);
    EXPECT_EQ(reminderDay(), QDate(2026, 3, 11));
    EXPECT_TRUE(child<ReminderView>(alert(), "ReminderView")->toPlainText().contains("tomorrow"));
    EXPECT_FALSE(child<ReminderView>(alert(), "ReminderView")->toPlainText().contains("today"));
    EXPECT_EQ(ctx->events.row(0).pendingFlag, "Y");  // saved before the reload
    // Tomorrow's row, due on the new day, is marked pending by the new list.
    EXPECT_EQ(ctx->events.row(1).pendingFlag, "Y");
    EXPECT_EQ(stored().readString("Pending", "1", ""), "Y");
    pass(5000);
    EXPECT_EQ(sounds(), 2u);  // once per day
}

TEST_F(ReminderWindowsTest, AlertButtonsAndKeysHideAndShowTheRightWindows)
{
    startWith({});
    child<QPushButton>(alert(), "btnManager")->click();
    EXPECT_TRUE(form().isVisible());
    EXPECT_FALSE(alert().isVisible());

    emit tray().icon().activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(
        waitUntil([this] { return !form().isVisible(); }));  // the alert's painting hides it

    QTest::keyClick(&alert(), Qt::Key_Escape);
    EXPECT_FALSE(alert().isVisible());
    alert().showWindow();
    // Closing the alert by its title bar only hides it; `quitRequests` staying 0 shows the program
    // is not asked to end.
    alert().close();
    EXPECT_FALSE(alert().isVisible());
    EXPECT_EQ(quitRequests, 0);

    EXPECT_EQ(actionTexts(child<QMenu>(alert(), "PopupMenu1")),
              (QStringList{"Year Overview", "Events Manager", "Hide in System Tray", "-",
                           "Options ...", "-", "Help", "-", "About", "-", "Stop and Exit"}));
    EXPECT_EQ(alert().windowTitle(), "  Remember ...");
    EXPECT_EQ(pending().windowTitle(), " Still Pending ...");
}

// The clock ticks only while a window showing its labels can be seen.
// The web link is reached by Tab like the controls around it, and shows it has the focus;
// Enter and Space open it as a click does.
TEST_F(ReminderWindowsTest, WebLinkIsReachedByTabAndOpenedByEnterSpaceOrClick)
{
    start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&alert()));
    auto* link = child<QLabel>(alert(), "webLink");
    QStringList opened;
    // Each key starts again from the reminder view and tabs at most 10 times, so a link left out
    // of the Tab order fails the assertion instead of looping.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        child<ReminderView>(alert(), "ReminderView")->setFocus();
        for (int tabs = 0; tabs < 10 && QApplication::focusWidget() != link; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), link) << "Tab passes the link by";
        EXPECT_TRUE(link->text().contains("underline"));  // the focus is seen
        QTest::keyClick(link, key);
        // The expected list grows by one opening per key, so each key must open the link exactly
        // once.
        opened << "https://vorundix.org/";
        EXPECT_EQ(platform.opened(), opened) << key;
    }
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    EXPECT_EQ(platform.opened().size(), 4);
}

TEST_F(ReminderWindowsTest, ClockSleepsWhileItsWindowsAreHiddenAndCatchesUpWhenOneShows)
{
    startWith({});
    EXPECT_EQ(platform.nextWakeUp(), 1000);  // the clock
    child<QPushButton>(alert(), "btnExit")->click();
    // The event loop is run so the hide is handled before the next wake-up is read.
    QApplication::processEvents();
    EXPECT_EQ(platform.nextWakeUp(), 30000);  // only the check wakes it
    pass(5000);
    // The form's label does not tick while both windows are hidden, so 5 s later it still shows
    // the start time.
    EXPECT_EQ(child<QLabel>(form(), "lblToday")->text(), "Today is  10-03-2026   -   09:00:00");

    child<QPushButton>(alert(), "btnManager")
        ->click();  // shows the Events Manager, hides the alert window
    QApplication::processEvents();
    EXPECT_EQ(platform.nextWakeUp(), 1000);
    // Showing the form ticks the clock at once, so its label catches up to 09:00:05 without
    // waiting a second.
    EXPECT_EQ(child<QLabel>(form(), "lblToday")->text(), "Today is  10-03-2026  -  09:00:05");
    child<QPushButton>(form(), "btnExit")->click();
    QApplication::processEvents();
    // With both windows hidden again, the clock stops waking the program every second.
    EXPECT_GT(platform.nextWakeUp(), 1000);
}

// A machine that slept through midnight: neither the clock nor the midnight timer ran, yet
// the new day is noticed as soon as the alert window shows, or by the next check.
TEST_F(ReminderWindowsTest, DayChangeMissedWhileAsleepIsNoticedByTheNextShowingOrCheck)
{
    startWith({{"11-03-2026", "0", "tomorrow", "N"}});
    alert().hide();
    platform.setNow(QDateTime(QDate(2026, 3, 11), QTime(7, 0)));  // ticks stood still
    // No tick has passed, yet showing the alert from the tray notices the 11th and rebuilds the
    // list for it.
    emit tray().icon().activated(QSystemTrayIcon::Trigger);
    QApplication::processEvents();
    EXPECT_EQ(reminderDay(), QDate(2026, 3, 11));
    EXPECT_TRUE(child<ReminderView>(alert(), "ReminderView")->toPlainText().contains("tomorrow"));

    alert().hide();
    platform.setNow(QDateTime(QDate(2026, 3, 12), QTime(7, 0)));
    // With the alert hidden, the 30-second check notices the 12th and shows the alert for the new
    // day.
    pass(30000);
    EXPECT_EQ(reminderDay(), QDate(2026, 3, 12));
    EXPECT_TRUE(alert().isVisible());
}

// Only a later date is a new day: a clock set back across midnight changes nothing, and a
// still-pending window on screen keeps its text through a real day change.
TEST_F(ReminderWindowsTest, ClockSetBackIsNoNewDayAndThePendingWindowKeepsItsText)
{
    platform.setNow(QDateTime(QDate(2026, 3, 10), QTime(0, 0, 5)));
    startWith({{"10-03-2026", "0", "today", "N"}});
    // The stored file's bytes, to show that the clock set back writes nothing.
    const QByteArray before = storedBytes();
    platform.setNow(QDateTime(QDate(2026, 3, 9), QTime(23, 59, 0)));  // set back
    // Two minutes at 23:59 on the 9th: the day stays the 10th, no second sound plays and the file
    // is untouched.
    pass(120000);
    EXPECT_EQ(reminderDay(), QDate(2026, 3, 10));
    EXPECT_EQ(sounds(), 1u);
    EXPECT_EQ(storedBytes(), before);

    platform.setNow(QDateTime(QDate(2026, 3, 10), QTime(23, 50)));
    // The check due 10 minutes after start falls within this pass, before midnight, and shows
    // today's event, pending since start.
    pass(kTenMinutes);  // the pending check shows today's event
    ASSERT_TRUE(pending().isVisible());
    const QString shown = memo();
    EXPECT_TRUE(shown.contains("today"));
    pass(20000);  // midnight passes with the window on screen
    EXPECT_EQ(reminderDay(), QDate(2026, 3, 11));
    // The day change rebuilds the reminder list but leaves the pending window's memo as it was
    // shown.
    EXPECT_EQ(memo(), shown);
}

// Two hundred pending events would run the menu off the screen: the first 20, then the Events
// Manager for the rest, and "Discard All Pending" stays within reach.
TEST_F(ReminderWindowsTest, TrayListsTwentyPendingEventsAndOpensTheEventsManagerForTheRest)
{
    std::vector<EventRow> rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back({"10-03-2026", "0", "event " + std::to_string(i), "Y"});
    startWith(rows);
    QMenu& menu = tray().menu();
    emit menu.aboutToShow();
    const QStringList texts = actionTexts(child<QMenu>(menu, "PendingReminders"));
    // 20 entries, then "More...", a separator and "Discard All Pending": 23 in all.
    ASSERT_EQ(texts.size(), 23);
    // Each entry is the stored date text, two spaces and the description.
    EXPECT_EQ(texts[0], "10-03-2026  event 0");
    EXPECT_EQ(texts[19], "10-03-2026  event 19");
    EXPECT_EQ(texts.mid(20), (QStringList{"More...", "-", "Discard All Pending"}));
    child<QMenu>(menu, "PendingReminders")->findChild<QAction*>("MorePending")->trigger();
    EXPECT_TRUE(form().isVisible());
}

// Every pending event is within reach from the tray, the earlier ones too.
TEST_F(ReminderWindowsTest, TrayListsEveryPendingEventAndShowsTheOneChosen)
{
    // 45 characters, more than the 40 a menu entry keeps, so the entry shows 40 x's followed by
    // "...".
    const std::string longText(45, 'x');
    startWith({{"10-03-2026", "0", "first & foremost", "N"},
               {"11-03-2026", "0", "not yet", "N"},
               {"10-03-xx : Yearly", "0", longText, "N"}});
    QMenu& menu = tray().menu();
    emit menu.aboutToShow();
    QMenu* list = child<QMenu>(menu, "PendingReminders");
    EXPECT_TRUE(list->menuAction()->isEnabled());
    // The ampersand is doubled because Qt menus read a single & as a shortcut mark; tomorrow's
    // row, not pending yet, gets no entry.
    EXPECT_EQ(actionTexts(list), (QStringList{"10-03-2026  first && foremost",
                                              "10-03-xx : Yearly  " + QString(40, 'x') + "...", "-",
                                              "Discard All Pending"}));

    list->actions().first()->trigger();  // the earlier one, which the check never shows
    ASSERT_TRUE(pending().isVisible());
    EXPECT_EQ(memo(), "Action scheduled for:  10-03-2026\nEvent description: \nfirst & foremost");
    EXPECT_EQ(sounds(), 2u);
    child<QPushButton>(pending(), "btnDiscard")->click();
    EXPECT_EQ(ctx->events.row(0).pendingFlag, "N");
    // Only the chosen row is discarded; the other row due today stays pending.
    EXPECT_EQ(ctx->events.row(2).pendingFlag, "Y");
    EXPECT_EQ(stored().readString("Pending", "1", ""), "N");

    // No keeps the third row pending and Yes discards it; the question is asked each time, with No
    // as the default.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        platform.clearMessages();
        platform.queueAnswer(answer);
        emit menu.aboutToShow();
        child<QAction>(menu, "DiscardAllPending")->trigger();
        ASSERT_EQ(platform.messages().size(), 1u);
        EXPECT_EQ(platform.messages()[0].text, "Discard all pending reminders ?");
        EXPECT_EQ(platform.messages()[0].buttons, MessageButtons::YesNoDefaultNo);
        // Key 3 of the Pending section is the third row.
        EXPECT_EQ(stored().readString("Pending", "3", ""), answer == Answer::Yes ? "N" : "Y");
    }
    emit menu.aboutToShow();
    // With nothing left pending, the submenu is disabled.
    EXPECT_FALSE(child<QMenu>(menu, "PendingReminders")->menuAction()->isEnabled());
}

// A right-click (or the menu key) on "Remind me Later" puts the event off for a while: it
// comes back at the first check after that time, then at the usual interval again.
TEST_F(ReminderWindowsTest, SnoozeBringsTheEventBackAfterTheChosenTimeWhateverTheInterval)
{
    constexpr uint32_t kHour = 3600000, kFiveMinutes = 300000;
    startWith({{"10-03-2026", "0", "dentist", "N"}}, kHour);
    pass(kHour);
    ASSERT_TRUE(pending().isVisible());
    QPushButton* later = child<QPushButton>(pending(), "btnRemindLater");
    // A keyboard context-menu event, as the menu key sends, opens the snooze menu on the Remind me
    // Later button.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              later->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(later, &menuKey);
    QMenu* snooze = child<QMenu>(pending(), "SnoozeMenu");
    EXPECT_TRUE(snooze->isVisible());
    EXPECT_EQ(actionTexts(snooze),
              (QStringList{"In 5 minutes", "In 15 minutes", "In 30 minutes", "In 1 hour"}));
    // Snoozing for 5 minutes hides the window and keeps the event stored as pending.
    child<QAction>(*snooze, "Snooze5")->trigger();
    snooze->hide();
    EXPECT_FALSE(pending().isVisible());
    EXPECT_EQ(stored().readString("Pending", "1", ""), "Y");

    // The event returns at the first 30-second check after 5 minutes, well short of the one-hour
    // interval.
    pass(kFiveMinutes - 30000);
    EXPECT_FALSE(pending().isVisible());
    pass(30000);
    ASSERT_TRUE(pending().isVisible());
    EXPECT_EQ(memo(), "Action scheduled for:  10-03-2026\nEvent description: \ndentist");
    // A plain Remind me Later afterwards puts the event back on the one-hour cycle.
    later->click();
    pass(kHour - 30000);
    EXPECT_FALSE(pending().isVisible());
    pass(30000);
    EXPECT_TRUE(pending().isVisible());  // the usual cycle again
}

}  // namespace
