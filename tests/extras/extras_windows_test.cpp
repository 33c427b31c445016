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

#include "extras/about_window.h"
#include "extras/calendar_window.h"
#include "extras/help_bridge.h"
#include "extras/help_viewer.h"
#include "tests/support/app_fixture.h"
#include "widgets/credits_panel.h"
#include "widgets/link_label.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

class ExtrasTest : public AppFixture {
protected:
    void SetUp() override
    {
        // a help collection of this test's own
        qputenv("XDG_CACHE_HOME", dir.filePath("cache").toUtf8());
    }
    void startWithHelp()
    {
        QFile::copy(QStringLiteral(VORUNDIX_BUILD_DIR "/Vorundix.qch"), dir.filePath("Vorundix.qch"));
        start();
    }
    HelpViewer& viewer()
    {
        HelpViewer* v = windows->helpBridge().viewer();
        EXPECT_NE(v, nullptr);
        return *v;
    }
    QString pageTitle() { return viewer().browser->documentTitle(); }
};

TEST_F(ExtrasTest, F1OpensTheGuideAtItsContents)
{
    startWithHelp();
    EXPECT_EQ(ctx->helpFile, dir.filePath("Vorundix.qch"));
    form().show();
    QApplication::setActiveWindow(&form());
    QTest::keyClick(&form(), Qt::Key_F1);
    ASSERT_TRUE(viewer().isVisible());
    EXPECT_EQ(viewer().tabs->currentIndex(), 0);
    EXPECT_EQ(pageTitle(), "Vorundix Help");
    QHelpContentModel* contents = viewer().engine()->contentModel();
    ASSERT_TRUE(waitUntil([contents] { return contents->rowCount() > 0; }, 5000));
    const QModelIndex top = contents->index(0, 0);
    EXPECT_EQ(contents->rowCount(top), 12);  // the topics under the title page

    // the alert window's Help does the same
    viewer().hide();
    alert().btnHelp->click();
    EXPECT_TRUE(viewer().isVisible());
}

TEST_F(ExtrasTest, IndexFindsTheMainKeywords)
{
    startWithHelp();
    form().findChild<QAction*>("HelpIndex1")->trigger();
    ASSERT_TRUE(viewer().isVisible());
    EXPECT_EQ(viewer().tabs->currentIndex(), 1);
    QHelpIndexModel* index = viewer().engine()->indexModel();
    ASSERT_TRUE(waitUntil([index] { return index->rowCount() > 0; }, 5000));
    for (const char* keyword : {"sound", "Year Overview", "Events.dat", "pending", "autostart"}) {
        viewer().indexSearch->setText(QString::fromLatin1(keyword));
        ASSERT_GT(index->rowCount(), 0) << keyword;
        EXPECT_TRUE(index->data(index->index(0, 0), Qt::DisplayRole)
                        .toString()
                        .startsWith(QString::fromLatin1(keyword), Qt::CaseInsensitive))
            << keyword;
    }
    viewer().indexSearch->setText("year overview");
    QTest::keyClick(viewer().indexSearch, Qt::Key_Return);
    EXPECT_EQ(pageTitle(), "The Year Overview");
}

TEST_F(ExtrasTest, TopicsOpenByContextNumberAndCloseAllHides)
{
    startWithHelp();
    windows->help(HELP_CONTEXT, 70);
    EXPECT_EQ(pageTitle(), "The Year Overview");
    windows->help(HELP_CONTEXT, 100);
    EXPECT_EQ(pageTitle(), "Where your events are kept");
    windows->help(HELP_CONTEXT, 999);  // no such topic: the default one
    EXPECT_EQ(pageTitle(), "Vorundix Help");
    windows->help(HELP_QUIT, 0);
    EXPECT_FALSE(viewer().isVisible());
}

TEST_F(ExtrasTest, MissingHelpFileIsSaid)
{
    start();
    EXPECT_EQ(ctx->helpFile, "Vorundix.qch");
    windows->help(HELP_CONTENTS, 0);
    EXPECT_EQ(platform.messageTexts(), QStringList{"Cannot open the help file Vorundix.qch."});
    EXPECT_FALSE(viewer().isVisible());
}

// The calendar opens at the start month, days later too, and keeps the month browsed to.
TEST_F(ExtrasTest, CalendarKeepsItsMonth)
{
    platform.setNow(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 50)));
    start();
    TfrmCalendar& calendar = windows->calendar();
    pass(20000);  // a new day and month
    form().btnCalendar->click();
    ASSERT_TRUE(calendar.isVisible());
    EXPECT_EQ(calendar.windowTitle(), "Vorundix Calendar");
    EXPECT_EQ(calendar.Calendar->monthShown(), 3);
    EXPECT_EQ(calendar.Calendar->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    calendar.Calendar->showNextMonth();
    calendar.Calendar->showNextMonth();
    calendar.close();
    EXPECT_FALSE(calendar.isVisible());

    QTableView* small = alert().Calendar1->findChild<QTableView*>();
    QTest::mouseDClick(small->viewport(), Qt::LeftButton);
    EXPECT_TRUE(calendar.isVisible());
    EXPECT_EQ(calendar.Calendar->monthShown(), 5);
}

TEST_F(ExtrasTest, AboutClosesIntoTheAlertWindow)
{
    start();
    alert().btnManager->click();
    ASSERT_FALSE(alert().isVisible());
    TfrmAbout& about = windows->about();
    QTimer::singleShot(0, &about, [&about] {
        ASSERT_TRUE(about.isVisible());
        EXPECT_TRUE(about.CreditsPanel1->scrolling());
        about.CreditsPanel1->step();
        EXPECT_EQ(about.CreditsPanel1->offset(), 1);
        QTest::mouseClick(about.CreditsPanel1, Qt::LeftButton);
    });
    form().findChild<QAction*>("About1")->trigger();
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.CreditsPanel1->scrolling());  // only while shown
    EXPECT_TRUE(alert().isVisible());
    EXPECT_EQ(about.size(), QSize(244, 186));
    EXPECT_EQ(about.CreditsPanel1->lines().mid(0, 9),
              (QStringList(8, QString()) << "Vorundix 3.2"));

    // the links open their addresses and leave the window open; Esc closes it
    QTimer::singleShot(0, &about, [&about] {
        QTest::keyClick(about.websiteLink, Qt::Key_Space);
        QTest::mouseClick(about.helpLink, Qt::LeftButton);
        EXPECT_TRUE(about.isVisible());
        QTest::keyClick(&about, Qt::Key_Escape);
    });
    alert().PopupMenu1->findChild<QAction*>("About1")->trigger();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(platform.opened(), (QStringList{"https://vorundix.org/", "https://vorundix.org/help/"}));
    EXPECT_EQ(about.websiteLink->text(), "Visit website");
    EXPECT_EQ(about.websiteLink->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(ExtrasTest, EveryOpenerIsEnabled)
{
    start();
    for (const char* name : {"ShowCalendar1", "ShowYearOverview1", "Help2", "HelpIndex1", "About1"})
        EXPECT_TRUE(form().findChild<QAction*>(name)->isEnabled()) << name;
    for (QAction* a : alert().PopupMenu1->actions())
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    for (QPushButton* b : form().findChildren<QPushButton*>())
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    for (QPushButton* b : alert().findChildren<QPushButton*>())
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

}  // namespace
