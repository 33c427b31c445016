#include <future>
#include <thread>

#include <QAction>
#include <QFrame>
#include <QCalendarWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/after_next_paint.h"
#include "app/start.h"
#include "platform/instance_lock.h"
#include "reminders/pending_window.h"
#include "tests/support/app_fixture.h"
#include "tests/support/file_reads.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

class StartupTest : public AppFixture {};

QWidget* topLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name))
            return w;
    }
    return nullptr;
}

// Nobody sees the window icon, the tray icon, the Events Manager's controls or the windows that
// start hidden before the alert window is on the screen: they follow its first paint.
TEST_F(StartupTest, FirstScreenComesBeforeWhatNobodySeesYet)
{
    QApplication::setWindowIcon(QIcon());  // as a new run starts, not as the last test left it
    writeEvents(eventsFileWith({{"10-03-2026", "0", "dentist", "N"}}));
    makeWindows();  // no turn of the event loop yet
    const char* const later[] = {"frmPendingEvent", "frmPlanner", "frmCalendar",
                                 "frmConfig",       "frmAbout",   "PopupMenu2"};
    EXPECT_FALSE(program->startCompleted());
    EXPECT_TRUE(alert().isVisible());
    EXPECT_TRUE(alert().windowIcon().isNull());
    ASSERT_NE(topLevel("Form1"), nullptr);
    EXPECT_EQ(topLevel("Form1")->findChild<QTableView*>("sgEventList"), nullptr);
    for (const char* hidden : later)
        EXPECT_EQ(topLevel(hidden), nullptr) << hidden;

    ASSERT_TRUE(waitUntil([this] { return program->startCompleted(); }));
    EXPECT_FALSE(alert().windowIcon().isNull());
    EXPECT_FALSE(alert().windowHandle()->icon().isNull());
    EXPECT_NE(topLevel("Form1")->findChild<QTableView*>("sgEventList"), nullptr);
    for (const char* hidden : later)
        EXPECT_NE(topLevel(hidden), nullptr) << hidden;
    EXPECT_FALSE(topLevel("frmPendingEvent")->isVisible());
    EXPECT_TRUE(tray().icon().isVisible());
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(child<QLabel>(form(), "lblToday")->text(), "Today is  10-03-2026   -   09:00:00");
}

// The calendar and About windows are there from the start, their content from their first
// showing; the calendar still opens on the month of the day the run started.
TEST_F(StartupTest, CalendarAndAboutGetTheirContentAtTheirFirstShowing)
{
    start();
    QWidget* calendar = topLevel("frmCalendar");
    QWidget* about = topLevel("frmAbout");
    ASSERT_NE(calendar, nullptr);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(calendar->findChild<QCalendarWidget*>(), nullptr);
    EXPECT_EQ(about->findChild<QFrame*>("Panel1"), nullptr);

    platform.setNow(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));  // the run goes on into April
    ctx->windows->showWindow(WindowKind::Calendar);
    auto* month = calendar->findChild<QCalendarWidget*>("MonthCalendar");
    ASSERT_NE(month, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(month->selectedDate(), QDate(2026, 3, 10));
    EXPECT_EQ(month->monthShown(), 3);

    about->setVisible(true);
    EXPECT_NE(about->findChild<QFrame*>("Panel1"), nullptr);
    EXPECT_NE(about->findChild<QWidget*>("CreditsPanel1"), nullptr);
    about->setVisible(false);
}

// Showing the Events Manager before the start has completed makes its controls first.
TEST_F(StartupTest, EventsManagerShownEarlyHasItsControls)
{
    makeWindows();  // no turn of the event loop yet
    ctx->windows->showWindow(WindowKind::EventsManager);
    QWidget* manager = topLevel("Form1");
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isVisible());
    EXPECT_NE(manager->findChild<QTableView*>("sgEventList"), nullptr);
    EXPECT_NE(manager->findChild<QMenuBar*>("MainMenu1"), nullptr);
}

// A later watch on the same paint or deadline: once it has run, and the turn after it, what an
// earlier watch would run on that paint or by that deadline has run too.
class LaterWatch {
public:
    LaterWatch(QObject& watched, std::chrono::milliseconds latest)
    {
        afterNextPaint(
            watched,
            [this] {
                // the earlier watch's run, queued by the same paint, comes after this one's
                QTimer::singleShot(0, &m_owner, [this] { m_passed = true; });
            },
            latest, &m_owner);
    }
    bool passed()
    {
        return waitUntil([this] { return m_passed; }, 5000);
    }

private:
    QObject m_owner;  // nothing runs once the test is over
    bool m_passed = false;
};

TEST(AfterNextPaintTest, RunsOnceRightAfterTheFirstPaint)
{
    QWidget window;
    int runs = 0;
    afterNextPaint(
        window, [&runs] { ++runs; }, std::chrono::seconds(10));
    QApplication::processEvents();
    EXPECT_EQ(runs, 0);
    window.show();
    ASSERT_TRUE(waitUntil([&runs] { return runs > 0; }, 5000));
    LaterWatch nextPaint(window, std::chrono::seconds(10));
    window.update();
    ASSERT_TRUE(nextPaint.passed());
    EXPECT_EQ(runs, 1);
}

TEST(AfterNextPaintTest, AWindowThatNeverPaintsRunsItAtTheLatest)
{
    QWidget window;  // never shown
    int runs = 0;
    afterNextPaint(
        window, [&runs] { ++runs; }, std::chrono::milliseconds(50));
    ASSERT_TRUE(waitUntil([&runs] { return runs > 0; }, 5000));
    LaterWatch nextDeadline(window, std::chrono::milliseconds(50));
    ASSERT_TRUE(nextDeadline.passed());
    EXPECT_EQ(runs, 1);
}

TEST(AfterNextPaintTest, NothingRunsOnceTheWindowIsGone)
{
    auto window = std::make_unique<QWidget>();
    int runs = 0;
    afterNextPaint(
        *window, [&runs] { ++runs; }, std::chrono::milliseconds(20));
    window.reset();
    QObject unpainted;
    LaterWatch sameDeadline(unpainted, std::chrono::milliseconds(20));
    ASSERT_TRUE(sameDeadline.passed());
    EXPECT_EQ(runs, 0);
}

// Watching the whole program: any window's paint counts, and the owner's end stops it.
TEST(AfterNextPaintTest, TheProgramsNextPaintUntilItsOwnerIsGone)
{
    QWidget window;
    int runs = 0;
    QObject owner;
    afterNextPaint(
        *QApplication::instance(), [&runs] { ++runs; }, std::chrono::seconds(10), &owner);
    window.show();
    EXPECT_TRUE(waitUntil([&runs] { return runs > 0; }, 5000));

    auto gone = std::make_unique<QObject>();
    afterNextPaint(
        *QApplication::instance(), [&runs] { ++runs; }, std::chrono::milliseconds(20), gone.get());
    gone.reset();
    LaterWatch nextPaint(*QApplication::instance(), std::chrono::seconds(10));
    QObject unpainted;
    LaterWatch sameDeadline(unpainted, std::chrono::milliseconds(20));
    window.update();
    ASSERT_TRUE(nextPaint.passed());
    ASSERT_TRUE(sameDeadline.passed());
    EXPECT_EQ(runs, 1);
}

TEST_F(StartupTest, OnlyTheAlertWindowIsVisibleAfterStart)
{
    start();
    EXPECT_FALSE(form().isVisible());
    EXPECT_TRUE(alert().isVisible());
    EXPECT_FALSE(pending().isVisible());
    EXPECT_EQ(form().windowTitle(), " Vorundix Events Manager");
    EXPECT_EQ(child<QLabel>(form(), "lblToday")->text(), "Today is  10-03-2026   -   09:00:00");
    EXPECT_EQ(reminderDay(), QDate(2026, 3, 10));
    EXPECT_EQ(ctx->helpFile, "Vorundix.qch");
}

TEST_F(StartupTest, HelpFileBesideTheExecutableIsNamedByItsFullPath)
{
    writeFile(dir.filePath("Vorundix.qch"), "help");
    start();
    EXPECT_EQ(ctx->helpFile, dir.filePath("Vorundix.qch"));
}

TEST_F(StartupTest, MenusReadAsTheUserExpects)
{
    start();
    QList<QMenu*> menus;
    for (QAction* a : child<QMenuBar>(form(), "MainMenu1")->actions())
        menus << a->menu();
    ASSERT_EQ(menus.size(), 3);
    // The iCalendar items come as a group of their own after "Save Events List".
    EXPECT_EQ(actionTexts(menus[0]),
              (QStringList{"Show Calendar", "-", "Save Events List", "-", "Export to iCalendar...",
                           "Import from iCalendar...", "-", "Open Alerts Window",
                           "Show Year Overview", "-", "Options ...", "-", "Hide in System Tray",
                           "-", "Stop and Exit Vorundix"}));
    EXPECT_EQ(actionTexts(menus[1]),
              (QStringList{"Cancel New Event Creation", "Save New Event", "-",
                           "Remove Event from List", "Edit Event Description"}));
    EXPECT_EQ(actionTexts(menus[2]), (QStringList{"Help Contents", "Help Index", "-", "About"}));
    EXPECT_EQ(form().findChild<QAction*>("Help2")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(actionTexts(&tray().menu()),
              (QStringList{"Show Alert Window", "Hide Alert Window", "Pending Reminders", "-",
                           "Stop and Exit Vorundix"}));
}

TEST_F(StartupTest, TrayIconCarriesTheTipAndTheMenu)
{
    start();
    ASSERT_NE(&tray().icon(), nullptr);
    EXPECT_EQ(tray().icon().toolTip(), "Vorundix: Click to Open - Right Click for Menu");
    EXPECT_EQ(tray().icon().toolTip().size(), 46);
    EXPECT_EQ(tray().icon().contextMenu(), &tray().menu());
    EXPECT_FALSE(tray().icon().icon().isNull());

    alert().hide();
    emit tray().icon().activated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(alert().isVisible());
    emit tray().icon().activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(alert().isVisible());
    tray().menu().findChild<QAction*>("FormHide")->trigger();
    EXPECT_FALSE(alert().isVisible());
    tray().menu().findChild<QAction*>("FormShow")->trigger();
    EXPECT_TRUE(alert().isVisible());
}

TEST_F(StartupTest, ClosingTheManagerHidesItAndHideMinimisesWithoutTray)
{
    start();
    form().show();
    form().close();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(quitRequests, 0);

    platform.setNotificationArea(false);
    form().show();
    child<QPushButton>(form(), "btnExit")->click();
    EXPECT_TRUE(form().isMinimized());
}

// Without a tray nothing leads back to a hidden window: the still-pending window minimises the
// alert window instead, and a second start brings it forward after saying that one runs.
TEST_F(StartupTest, WithoutATrayTheAlertWindowStaysWithinReach)
{
    platform.setNotificationArea(false);
    writeEvents(eventsFileWith({{"10-03-2026", "0", "dentist", "N"}}, 600000));
    start();
    pass(600000);
    ASSERT_TRUE(pending().isVisible());
    EXPECT_TRUE(alert().isVisible());
    EXPECT_TRUE(alert().isMinimized());

    alert().hide();
    QTemporaryDir locks;
    InstanceLock running({locks.path()});
    ASSERT_EQ(running.tryAcquire(), InstanceLock::Result::Acquired);
    program->acceptCommands(locks.path());
    FakePlatform second;
    second.setNotificationArea(false);
    auto secondStart = std::async(std::launch::async, [&] {
        return runVorundix(second, {locks.path()}, std::chrono::milliseconds(100));
    });
    ASSERT_TRUE(waitUntil([&secondStart] {
        return secondStart.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    EXPECT_EQ(secondStart.get(), 0);
    EXPECT_EQ(second.messageTexts(), QStringList{"Vorundix is already running !"});
    EXPECT_TRUE(alert().isVisible());
    EXPECT_FALSE(alert().isMinimized());
}

TEST_F(StartupTest, OpenAlertsWindowHidesTheManager)
{
    start();
    alert().hide();
    form().show();
    child<QPushButton>(form(), "btnBack")->click();
    EXPECT_FALSE(form().isVisible());
    EXPECT_TRUE(alert().isVisible());
}

TEST_F(StartupTest, StopAndExitAsksAndSavesOnlyOnYes)
{
    writeEvents(eventsFileWith({{"01-05-2026", "0", "x", "N"}}));
    start();
    const QByteArray before = storedBytes();

    platform.queueAnswer(Answer::No);
    form().findChild<QAction*>("Exit1")->trigger();
    ASSERT_EQ(platform.messages().size(), 1u);
    const auto& box = platform.messages()[0];
    EXPECT_EQ(box.caption, "Confirm");
    EXPECT_EQ(box.text,
              "Completely stop and exit Vorundix ?\rPending events will no longer be reminded.");
    EXPECT_EQ(box.buttons, MessageButtons::YesNo);
    EXPECT_EQ(quitRequests, 0);

    ctx->settings.checkInterval = 1800000;  // something only a save can bring to the file
    platform.queueAnswer(Answer::Closed);
    tray().menu().findChild<QAction*>("StopAndExit")->trigger();
    EXPECT_EQ(quitRequests, 0);
    EXPECT_EQ(storedBytes(), before);

    platform.queueAnswer(Answer::Yes);
    child<QMenu>(alert(), "PopupMenu1")->findChild<QAction*>("StopandExit1")->trigger();
    EXPECT_EQ(quitRequests, 1);
    EXPECT_EQ(stored().readString("Interval", "CheckInterval", ""), "1800000");
    EXPECT_EQ(platform.messages().size(), 3u);
}

// An events file that cannot be written must not hold the program for good.
TEST_F(StartupTest, StopAndExitWithAnUnwritableFileAsksWhetherToExitWithoutSaving)
{
    start();
    QDir().mkpath(eventsPath());  // the file cannot be replaced now
    for (const Answer last : {Answer::No, Answer::Yes}) {
        platform.clearMessages();
        platform.queueAnswer(Answer::Yes);  // stop and exit
        platform.queueAnswer(Answer::Ok);   // the error
        platform.queueAnswer(last);
        form().findChild<QAction*>("Exit1")->trigger();
        ASSERT_EQ(platform.messages().size(), 3u);
        EXPECT_TRUE(platform.messages()[1].text.startsWith("Unable to "));
        EXPECT_EQ(platform.messages()[2].text,
                  "The events could not be saved.\rExit Vorundix without saving ?");
        EXPECT_EQ(platform.messages()[2].buttons,
                  MessageButtons::YesNoDefaultNo);  // Enter keeps them
        EXPECT_EQ(quitRequests, last == Answer::Yes ? 1 : 0);
    }
}

TEST_F(StartupTest, FailedLoadIsReportedAndTheProgramStillStarts)
{
    writeEvents(
        "[Version]\nVersion=v3\n[Check]\nCheck=1\n[Dates]\n1=01-01-2027\n"
        "[Interval]\nCheckInterval=-5\n");
    start();
    EXPECT_EQ(platform.messageTexts().first(), "Range check error");
    EXPECT_EQ(platform.messages().front().caption, "Vorundix");
    EXPECT_TRUE(alert().isVisible());
    EXPECT_NE(&tray().icon(), nullptr);  // still reachable from the tray
    EXPECT_EQ(ctx->events.scanCount(), 1);
}

// Today's marks reach the file with their day; a start that marks nothing writes nothing.
TEST_F(StartupTest, StartWritesACurrentFileOnlyForTheMarksOfTheDay)
{
    const QByteArray quiet = eventsFileWith({{"11-04-2026", "0", "later", "N"}});
    writeEvents(quiet);
    start();
    EXPECT_EQ(storedBytes(), quiet);
    stop();
    writeEvents(eventsFileWith({{"10-03-2026", "0", "today", "N"}}));
    start();
    EXPECT_EQ(ctx->events.row(0).pendingFlag, "Y");
    EXPECT_EQ(stored().readString("Pending", "1", ""), "Y");
}

TEST_F(StartupTest, OlderFileIsConvertedAtTheFirstStart)
{
    writeEvents(
        "[Check]\n3=\n[Dates]\n1=24-12-xx : Yearly\n2=Friday : Weekly\n"
        "[Events]\n1=Christmas Eve\n2=swim\n");
    start();
    EXPECT_EQ(stored().readString("Version", "Version", ""), "v3");
    EXPECT_EQ(stored().readString("Check", "Check", ""), "2");
    EXPECT_EQ(ctx->settings.attentionSound, "AttentionM.wav");
}

// A running copy answers on its socket: a second start says so at once, without the wait
// that a command holding the lock for a moment is given.
TEST_F(StartupTest, ASecondStartBesideARunningCopyIsToldAtOnce)
{
    start();
    QTemporaryDir locks;
    InstanceLock running({locks.path()});
    ASSERT_EQ(running.tryAcquire(), InstanceLock::Result::Acquired);
    program->acceptCommands(locks.path());
    FakePlatform second;
    auto secondStart = std::async(std::launch::async, [&] {
        return runVorundix(second, {locks.path()}, std::chrono::seconds(60));
    });
    ASSERT_TRUE(waitUntil(
        [&secondStart] {
            return secondStart.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        },
        10000));
    EXPECT_EQ(secondStart.get(), 0);
    EXPECT_EQ(second.messageTexts(), QStringList{"Vorundix is already running !"});
}

// Another program rewrites the file in place and pauses half way as Vorundix starts: the
// start waits for the whole file and shows it.
TEST_F(StartupTest, AStartWhileAnotherProgramWritesTheFileShowsTheWholeList)
{
    std::vector<EventRow> rows;
    for (int i = 1; i <= 50; ++i)
        rows.push_back({"Friday : Weekly", "0", "event " + std::to_string(i), "N"});
    rows.push_back({"10-03-2026", "0", "today", "N"});
    const QByteArray whole = eventsFileWith(rows);
    QFile writer(eventsPath());
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly | QIODevice::Truncate));
    writer.write(whole.left(whole.size() * 6 / 10));
    writer.flush();
    FileReads reads(eventsPath());
    std::thread finisher([&] {
        if (reads.awaitReads(1))  // the start has seen the half
            writer.write(whole.mid(whole.size() * 6 / 10));
        writer.close();
    });
    start();
    finisher.join();
    EXPECT_EQ(ctx->events.scanCount(), 51);
    EXPECT_TRUE(platform.messageTexts().isEmpty());
    // the day's mark went on top of the whole file
    EXPECT_EQ(stored().readString("Check", "Check", ""), "51");
    EXPECT_EQ(stored().readString("Pending", "51", ""), "Y");
}

TEST(SecondInstanceTest, IsRefusedWithoutTouchingAnything)
{
    QTemporaryDir dir;
    InstanceLock running({dir.path()});
    ASSERT_EQ(running.tryAcquire(), InstanceLock::Result::Acquired);
    FakePlatform platform;
    platform.setProgramDirectory(dir.path());
    EXPECT_EQ(runVorundix(platform, {dir.path()}, std::chrono::milliseconds(200)), 0);
    EXPECT_EQ(platform.beeps(), 1);
    EXPECT_EQ(platform.messageTexts(), QStringList{"Vorundix is already running !"});
    EXPECT_EQ(platform.messages()[0].buttons, MessageButtons::Ok);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<EventsManagerWindow*>(w), nullptr);
        EXPECT_EQ(qobject_cast<AlertWindow*>(w), nullptr);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"B40d82LV6"});
}

// A lock that no folder can hold is said so, with the folders, never as "already running".
TEST(SecondInstanceTest, UnusableLockFolderIsNamedNotTakenForAnotherCopy)
{
    QTemporaryDir dir;
    const QString shared = dir.filePath("shared");
    QDir().mkdir(shared);
    QFile::setPermissions(shared, QFileDevice::Permissions(0x7777));  // anyone may write
    FakePlatform platform;
    platform.setProgramDirectory(dir.path());
    EXPECT_EQ(runVorundix(platform, {shared}), 1);
    ASSERT_EQ(platform.messageTexts().size(), 1);
    EXPECT_TRUE(platform.messageTexts()[0].startsWith("Vorundix cannot start"));
    EXPECT_TRUE(platform.messageTexts()[0].contains(shared));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("Events.dat")));
}

TEST_F(StartupTest, StopEndsTheEventLoopAlthoughClosingOnlyHides)
{
    // Without a tray, closing minimises: the windows stay "visible" and would hold the run.
    platform.setNotificationArea(false);
    start();
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&alert()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    ctx->quit = AppContext(platform, dir.path()).quit;  // the real one
    QTimer::singleShot(0, &form(), [this] { ctx->quit(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool stuck = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        stuck = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(stuck);
}

}  // namespace
