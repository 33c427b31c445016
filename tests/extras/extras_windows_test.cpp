/*
 * Drives the program's extra windows through the test fixture: the help viewer (reached by F1,
 * menu actions, the alert window's Help button and context numbers), the month calendar, the about
 * window with its scrolling credits and links, and the accessibility interfaces of their controls.
 * ExtrasTest points the cache directory at the test's own folder, and startWithHelp copies the
 * built help collection in before start(), so help tests find a file while MissingHelpFileIsSaid
 * starts without one. Tests that open a modal window queue a zero-delay timer first, because the
 * triggering call does not return until that window closes and only queued work runs meanwhile.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpIndexWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "extras/about_window.h"
#include "extras/help_window.h"
#include "platform/modules.h"
#include "extras/calendar_window.h"
#include "extras/help_bridge.h"
#include "extras/help_viewer.h"
#include "options/options_dialog.h"
#include "yearview/year_overview_window.h"
#include "tests/support/app_fixture.h"
#include "widgets/credits_panel.h"
#include "widgets/link_label.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

class ExtrasTest : public AppFixture {
protected:
    // Runs before each test body calls start(), so whatever the program caches under
    // XDG_CACHE_HOME during the test lands inside the test's directory; qputenv changes the
    // variable for the whole process.
    void SetUp() override
    {
        // a help collection of this test's own
        qputenv("XDG_CACHE_HOME", dir.filePath("cache").toUtf8());
    }
    // The copy has to come before start(): right after it, ctx->helpFile is expected to be the
    // copy's full path, while a plain start() leaves it as the bare file name.
    void startWithHelp()
    {
        // QFile::copy does not overwrite an existing target and its result is not checked here, so
        // a failed copy shows only through the later help expectations failing.
        QFile::copy(QStringLiteral(VORUNDIX_BUILD_DIR "/Vorundix.qch"),
                    dir.filePath("Vorundix.qch"));
        start();
    }
    // The help bridge hands out its viewer as a base pointer; the cast gives tests the
    // HelpViewer's engine and its named children, and EXPECT_NE records a failure when the bridge
    // holds no HelpViewer.
    HelpViewer& viewer()
    {
        auto* v = dynamic_cast<HelpViewer*>(program->helpBridge().viewer());
        EXPECT_NE(v, nullptr);
        return *v;
    }
    // Tests tell which help page is open by the title of the document in the viewer's HelpTopic
    // browser.
    QString pageTitle() { return child<HelpBrowser>(viewer(), "HelpTopic")->documentTitle(); }
};

TEST_F(ExtrasTest, F1OpensTheGuideAtItsContents)
{
    startWithHelp();
    EXPECT_EQ(ctx->helpFile, dir.filePath("Vorundix.qch"));
    form().show();
    // Making the form the active window before the key click lets F1 reach the form's shortcuts.
    QApplication::setActiveWindow(&form());
    QTest::keyClick(&form(), Qt::Key_F1);
    ASSERT_TRUE(viewer().isVisible());
    // Tab 0 is where the contents open; the index request in IndexFindsTheMainKeywords expects tab
    // 1.
    EXPECT_EQ(child<QTabWidget>(viewer(), "HelpTabs")->currentIndex(), 0);
    EXPECT_EQ(pageTitle(), "Vorundix Help");
    QHelpContentModel* contents = viewer().engine()->contentModel();
    // The content model is polled for up to 5000 ms instead of being read at once, since it may
    // still be empty when the viewer first shows.
    ASSERT_TRUE(waitUntil([contents] { return contents->rowCount() > 0; }, 5000));
    const QModelIndex top = contents->index(0, 0);
    EXPECT_EQ(contents->rowCount(top), 15);  // the topics under the title page

    // the alert window's Help does the same
    viewer().hide();
    // Hiding the viewer first makes the next isVisible check prove that this button showed it
    // again.
    child<QPushButton>(alert(), "btnHelp")->click();
    EXPECT_TRUE(viewer().isVisible());
}

TEST_F(ExtrasTest, IndexFindsTheMainKeywords)
{
    startWithHelp();
    form().findChild<QAction*>("HelpIndex1")->trigger();
    ASSERT_TRUE(viewer().isVisible());
    EXPECT_EQ(child<QTabWidget>(viewer(), "HelpTabs")->currentIndex(), 1);
    QHelpIndexModel* index = viewer().engine()->indexModel();
    // As with the contents, the index model is polled until it has rows before any search is
    // typed.
    ASSERT_TRUE(waitUntil([index] { return index->rowCount() > 0; }, 5000));
    for (const char* keyword : {"sound", "Year Overview", "Events.dat", "pending", "autostart"}) {
        // Setting the search text filters the index model; each keyword must leave at least one
        // row whose first entry begins with it, case ignored, so "year overview" would match "Year
        // Overview".
        child<QLineEdit>(viewer(), "IndexSearch")->setText(QString::fromLatin1(keyword));
        ASSERT_GT(index->rowCount(), 0) << keyword;
        EXPECT_TRUE(index->data(index->index(0, 0), Qt::DisplayRole)
                        .toString()
                        .startsWith(QString::fromLatin1(keyword), Qt::CaseInsensitive))
            << keyword;
    }
    child<QLineEdit>(viewer(), "IndexSearch")->setText("year overview");
    // Return in the search field opens the topic of the matching entry.
    QTest::keyClick(child<QLineEdit>(viewer(), "IndexSearch"), Qt::Key_Return);
    EXPECT_EQ(pageTitle(), "The Year Overview");

    // opened again, the old search is selected, so typing replaces it
    viewer().hide();
    form().findChild<QAction*>("HelpIndex1")->trigger();
    EXPECT_EQ(child<QLineEdit>(viewer(), "IndexSearch")->selectedText(), "year overview");
}

// One click on a topic opens it; Back and Forward (Alt+Left, Alt+Right) go through those seen.
TEST_F(ExtrasTest, TopicsOpenWithOneClickAndBackAndForwardGoThroughThem)
{
    startWithHelp();
    // Opens the contents directly, with no key or menu, so the history starts at the title page.
    ctx->windows->showHelp(HelpTopic::Contents);
    QHelpContentModel* model = viewer().engine()->contentModel();
    ASSERT_TRUE(waitUntil([model] { return model->rowCount() > 0; }, 5000));
    auto* contents = child<QHelpContentWidget>(viewer(), "HelpContents");
    QModelIndex topic;
    // Only the children of the first top-level entry are searched; if several match, the last one
    // is kept.
    for (int row = 0; row < model->rowCount(model->index(0, 0)); ++row) {
        const QModelIndex i = model->index(row, 0, model->index(0, 0));
        if (model->data(i, Qt::DisplayRole).toString().contains("Year Overview"))
            topic = i;
    }
    ASSERT_TRUE(topic.isValid());
    // The click lands at the centre of the topic's row in viewport coordinates; a single click is
    // enough to open it.
    const QRect cell = contents->visualRect(topic);
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(pageTitle(), "The Year Overview");

    QAction* back = child<QAction>(viewer(), "HelpBack");
    QAction* forward = child<QAction>(viewer(), "HelpForward");
    // Back is bound to the platform's standard Back sequence rather than a fixed key.
    EXPECT_EQ(back->shortcut(), QKeySequence(QKeySequence::Back));
    EXPECT_TRUE(back->isEnabled());
    // After one topic the history holds one earlier page and nothing ahead of it.
    EXPECT_FALSE(forward->isEnabled());
    back->trigger();
    // Going back returns to the title page that showHelp(Contents) opened.
    EXPECT_EQ(pageTitle(), "Vorundix Help");
    EXPECT_TRUE(forward->isEnabled());
    forward->trigger();
    EXPECT_EQ(pageTitle(), "The Year Overview");
}

TEST_F(ExtrasTest, TopicsOpenByContextNumberAndCloseAllHides)
{
    startWithHelp();
    // Context numbers pick topics: 70 gives the year overview page and 100 the page on where
    // events are kept.
    ctx->windows->showHelp(HelpTopic::Context, 70);
    EXPECT_EQ(pageTitle(), "The Year Overview");
    ctx->windows->showHelp(HelpTopic::Context, 100);
    EXPECT_EQ(pageTitle(), "Where your events are kept");
    ctx->windows->showHelp(HelpTopic::Context, 999);  // no such topic: the default one
    EXPECT_EQ(pageTitle(), "Vorundix Help");
    // Close only hides the viewer; the object stays, and viewer() still reaches it.
    ctx->windows->showHelp(HelpTopic::Close);
    EXPECT_FALSE(viewer().isVisible());
}

TEST_F(ExtrasTest, MissingHelpFileIsSaid)
{
    start();
    // Without startWithHelp no collection is copied, so helpFile stays the bare name, and asking
    // for help gives exactly one message naming that file.
    EXPECT_EQ(ctx->helpFile, "Vorundix.qch");
    ctx->windows->showHelp(HelpTopic::Contents);
    EXPECT_EQ(platform.messageTexts(), QStringList{"Cannot open the help file Vorundix.qch."});
    EXPECT_FALSE(viewer().isVisible());
}

// The calendar opens at the start month, days later too, and keeps the month browsed to.
TEST_F(ExtrasTest, CalendarKeepsItsMonth)
{
    // Ten seconds before midnight on the last day of March, so pass(20000) carries the clock into
    // April; the calendar must still open at March, the month the program started in.
    platform.setNow(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 50)));
    start();
    CalendarWindow& calendar = program->windows().calendar();
    pass(20000);  // a new day and month
    child<QPushButton>(form(), "btnCalendar")->click();
    ASSERT_TRUE(calendar.isVisible());
    EXPECT_EQ(calendar.windowTitle(), "Vorundix Calendar");
    EXPECT_EQ(child<MonthCalendar>(calendar, "MonthCalendar")->monthShown(), 3);
    EXPECT_EQ(child<MonthCalendar>(calendar, "MonthCalendar")->verticalHeaderFormat(),
              QCalendarWidget::ISOWeekNumbers);
    child<MonthCalendar>(calendar, "MonthCalendar")->showNextMonth();
    child<MonthCalendar>(calendar, "MonthCalendar")->showNextMonth();
    calendar.close();
    EXPECT_FALSE(calendar.isVisible());

    // A double click in the alert window's small calendar reopens the big one.
    QTableView* small = child<QCalendarWidget>(alert(), "Calendar1")->findChild<QTableView*>();
    QTest::mouseDClick(small->viewport(), Qt::LeftButton);
    EXPECT_TRUE(calendar.isVisible());
    // Two showNextMonth calls from March leave May, 5, and closing and reopening keeps it.
    EXPECT_EQ(child<MonthCalendar>(calendar, "MonthCalendar")->monthShown(), 5);
}

TEST_F(ExtrasTest, AboutClosesIntoTheAlertWindow)
{
    start();
    // The Manager button hides the alert window, so the checks below can show that closing the
    // about window brings it back.
    child<QPushButton>(alert(), "btnManager")->click();
    ASSERT_FALSE(alert().isVisible());
    AboutWindow& about = program->windows().about();
    // The about window is modal: the trigger() below does not return until it closes, so the
    // checks and the closing click are queued on a zero timer that runs inside its event loop.
    QTimer::singleShot(0, &about, [&about] {
        ASSERT_TRUE(about.isVisible());
        EXPECT_TRUE(child<CreditsPanel>(about, "CreditsPanel1")->scrolling());
        child<CreditsPanel>(about, "CreditsPanel1")->step();
        EXPECT_EQ(child<CreditsPanel>(about, "CreditsPanel1")->offset(), 1);
        // A left click on the credits panel closes the about window.
        QTest::mouseClick(child<CreditsPanel>(about, "CreditsPanel1"), Qt::LeftButton);
    });
    form().findChild<QAction*>("About1")->trigger();
    EXPECT_FALSE(about.isVisible());
    // Scrolling stops once the window is hidden.
    EXPECT_FALSE(child<CreditsPanel>(about, "CreditsPanel1")->scrolling());  // only while shown
    EXPECT_TRUE(alert().isVisible());
    EXPECT_EQ(about.size(), QSize(244, 186));
    // The credits begin with eight empty lines ahead of the title line.
    EXPECT_EQ(child<CreditsPanel>(about, "CreditsPanel1")->lines().mid(0, 9),
              (QStringList(8, QString()) << "Vorundix 3.2"));

    // the links open their addresses and leave the window open; Esc closes it
    QTimer::singleShot(0, &about, [&about] {
        // Space on the focused link opens it just as a click would, and neither closes the window.
        QTest::keyClick(child<LinkLabel>(about, "websiteLink"), Qt::Key_Space);
        QTest::mouseClick(child<LinkLabel>(about, "helpLink"), Qt::LeftButton);
        EXPECT_TRUE(about.isVisible());
        QTest::keyClick(&about, Qt::Key_Escape);
    });
    child<QMenu>(alert(), "PopupMenu1")->findChild<QAction*>("About1")->trigger();
    EXPECT_FALSE(about.isVisible());
    // Both links are recorded by the platform in the order they were activated.
    EXPECT_EQ(platform.opened(),
              (QStringList{"https://vorundix.org/", "https://vorundix.org/help/"}));
    EXPECT_EQ(child<LinkLabel>(about, "websiteLink")->text(), "Visit website");
    EXPECT_EQ(child<LinkLabel>(about, "websiteLink")->cursor().shape(), Qt::PointingHandCursor);
}

// What a screen reader finds: named month arrows, links that are links, readable credits.
TEST_F(ExtrasTest, ScreenReadersFindNamesLinksAndCredits)
{
    start();
    auto* calendar = child<MonthCalendar>(program->windows().calendar(), "MonthCalendar");
    // qt_calendar_prevmonth and qt_calendar_nextmonth are the object names QCalendarWidget gives
    // its month arrows, which carry no accessible names of their own.
    EXPECT_EQ(child<QToolButton>(*calendar, "qt_calendar_prevmonth")->accessibleName(),
              "Previous month");
    EXPECT_EQ(child<QToolButton>(*calendar, "qt_calendar_nextmonth")->accessibleName(),
              "Next month");

    AboutWindow& about = program->windows().about();
    auto* link = child<LinkLabel>(about, "websiteLink");
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(link);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Link);
    EXPECT_EQ(reader->text(QAccessible::Name), "Visit website");
    ASSERT_NE(reader->actionInterface(), nullptr);
    EXPECT_EQ(reader->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    // The press action opens the link just as a click or Space does.
    reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(platform.opened(), QStringList{"https://vorundix.org/"});

    const QString credits = child<CreditsPanel>(about, "CreditsPanel1")->accessibleDescription();
    EXPECT_TRUE(credits.startsWith("Vorundix")) << credits.toStdString();
    // The padding lines are left out of the description, so it starts with the text and holds no
    // empty line.
    EXPECT_FALSE(credits.contains("\n\n"));
}

// Every button and menu item that opens a window opens that window; modal ones are seen open
// and closed again.
TEST_F(ExtrasTest, EveryOpenerShowsItsWindow)
{
    startWithHelp();
    // Returns null until help has been requested, which is why the loop below skips a null window
    // and asserts on it before use.
    const auto helpViewer = [this]() -> QWidget* {
        return dynamic_cast<HelpViewer*>(program->helpBridge().viewer());
    };
    // Wraps a fixed window in a getter so fixed windows and the help viewer, created on demand,
    // share one std::function type.
    const auto is = [](QWidget& w) { return [&w]() -> QWidget* { return &w; }; };
    struct Opener {
        QWidget* root;
        const char* name;
        std::function<QWidget*()> window;
        bool modal = false;
    };
    const Opener openers[] = {
        {&alert(), "btnPIM", is(program->windows().yearOverview())},
        {&alert(), "btnManager", is(form())},
        {&alert(), "btnHelp", helpViewer},
        {&alert(), "YearOverview1", is(program->windows().yearOverview())},
        {&alert(), "EventsManager1", is(form())},
        {&alert(), "Preferences1", is(program->windows().options()), true},
        {&alert(), "Help1", helpViewer},
        {&alert(), "About1", is(program->windows().about()), true},
        {&form(), "btnBack", is(alert())},
        {&form(), "btnPIM", is(program->windows().yearOverview())},
        {&form(), "btnCalendar", is(program->windows().calendar())},
        {&form(), "ShowCalendar1", is(program->windows().calendar())},
        {&form(), "OpenAlertWindow1", is(alert())},
        {&form(), "ShowYearOverview1", is(program->windows().yearOverview())},
        {&form(), "Preferences1", is(program->windows().options()), true},
        {&form(), "Help2", helpViewer},
        {&form(), "HelpIndex1", helpViewer},
        {&form(), "About1", is(program->windows().about()), true},
    };
    for (const Opener& o : openers) {
        SCOPED_TRACE(std::string(o.root->objectName().toStdString()) + " " + o.name);
        // Hides windows that an earlier opener may have left showing, so the visibility check
        // proves this opener showed its own.
        for (QWidget* w : {static_cast<QWidget*>(&program->windows().yearOverview()),
                           static_cast<QWidget*>(&program->windows().calendar()), helpViewer()}) {
            if (w)
                w->hide();
        }
        o.root->show();
        bool seenModal = false;
        if (o.modal) {
            // The queued call runs inside the modal window's event loop, notes whether the active
            // modal widget is the expected one, and closes it so that click() or trigger() can
            // return.
            QTimer::singleShot(0, [&] {
                seenModal = QApplication::activeModalWidget() == o.window();
                QApplication::activeModalWidget()->close();
            });
        }
        // Names are looked up as push buttons first; anything else must be an action, or
        // child<QAction> fails.
        if (auto* button = o.root->findChild<QPushButton*>(o.name))
            button->click();
        else
            child<QAction>(*o.root, o.name)->trigger();
        if (o.modal) {
            EXPECT_TRUE(seenModal);
        } else {
            ASSERT_NE(o.window(), nullptr);
            EXPECT_TRUE(o.window()->isVisible());
        }
    }
}

// The program itself has no help viewer linked in: it loads the module at the first request.
TEST(HelpModuleTest, TheModuleIsFoundWithItsFactory)
{
    // Resolving the factory from the build directory proves that the module is built and exports
    // the function named by kHelpViewerFactory.
    EXPECT_NE(resolveModuleFunction(VORUNDIX_BUILD_DIR, QString::fromLatin1(kHelpViewerModule),
                                    kHelpViewerFactory),
              nullptr);
}

}  // namespace
