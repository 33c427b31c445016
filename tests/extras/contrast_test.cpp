// Texts on the program's fixed backgrounds stay readable under a dark theme, and keep the
// colours they always had under a light one.
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <map>

#include "extras/calendar_window.h"
#include "reminders/reminder_view.h"
#include "tests/support/app_fixture.h"
#include "widgets/readable_colour.h"
#include "yearview/year_overview_window.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

QPalette darkPalette()
{
    QPalette dark;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        dark.setColor(role, QColor(40, 40, 40));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, Qt::white);
    return dark;
}

// The colour the reminder view writes plain text in.
QColor plainTextColour(const ReminderView& view)
{
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().contains("No reminders for today."))
            return b.begin().fragment().charFormat().foreground().color();
    }
    return {};
}

// The colour most of a widget is painted in.
QColor mostPaintedColour(QWidget& widget)
{
    const QImage image = widget.grab().toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    return QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                      return a.second < b.second;
                  })->first);
}

class ContrastTest : public AppFixture {
protected:
    void TearDown() override { QApplication::setPalette(QApplication::style()->standardPalette()); }

    // Every fixed background with the text drawn on it.
    std::vector<std::tuple<std::string, QColor, QColor>> pairs()
    {
        auto* days = child<QCalendarWidget>(alert(), "Calendar1")->findChild<QTableView*>();
        auto* calendar = child<MonthCalendar>(program->windows().calendar(), "MonthCalendar");
        return {
            {"reminders", QColor(255, 255, 242),
             plainTextColour(*child<ReminderView>(alert(), "ReminderView"))},
            {"small calendar", QColor(240, 251, 255), days->palette().color(QPalette::Text)},
            {"calendar", QColor(255, 255, 196),
             calendar->findChild<QAbstractItemView*>()->palette().color(QPalette::Text)},
            {"day note", QColor(255, 255, 193),
             child<QLabel>(program->windows().yearOverview(), "lblPIM")
                 ->palette()
                 .color(QPalette::WindowText)},
            {"still pending", QColor(255, 255, 193), QColor(128, 0, 0)},
            {"credits", QColor(0, 0, 170), QColor(196, 234, 254)},
        };
    }
};

TEST_F(ContrastTest, DarkThemeTextReadsOnEveryFixedBackground)
{
    QApplication::setPalette(darkPalette());
    start();
    for (const auto& [where, background, text] : pairs())
        EXPECT_GE(contrastRatio(background, text), 4.5)
            << where << " " << text.name().toStdString();
}

TEST_F(ContrastTest, FixedBackgroundsAreWhatIsPaintedInEveryTheme)
{
    for (const bool dark : {false, true}) {
        if (dark)
            QApplication::setPalette(darkPalette());
        start();
        auto* days = child<QCalendarWidget>(alert(), "Calendar1")->findChild<QTableView*>();
        const std::vector<std::pair<QWidget*, QColor>> backgrounds{
            {child<ReminderView>(alert(), "ReminderView"), QColor(255, 255, 242)},
            {days->viewport(), QColor(240, 251, 255)},
            {child<QLabel>(alert(), "cobranderLabel"), QColor(235, 235, 235)},
            {child<QPlainTextEdit>(pending(), "PendingMemo"), QColor(255, 255, 193)},
        };
        for (const auto& [widget, colour] : backgrounds)
            EXPECT_EQ(mostPaintedColour(*widget), colour)
                << widget->objectName().toStdString() << " dark " << dark;
        stop();
    }
}

TEST_F(ContrastTest, LightThemeKeepsTheColoursAsTheyWere)
{
    start();
    for (const auto& [where, background, text] : pairs()) {
        (void)background;
        if (where != "still pending" && where != "credits") {
            EXPECT_EQ(text, QApplication::palette().color(QPalette::Text)) << where;
        }
    }
    EXPECT_EQ(readableOn(Qt::white, QColor(128, 0, 0)), QColor(128, 0, 0));
    EXPECT_EQ(readableOn(QColor(255, 255, 242), Qt::white), QColor(Qt::black));
    EXPECT_EQ(readableOn(QColor(0, 0, 170), Qt::black), QColor(Qt::white));
}

}  // namespace
