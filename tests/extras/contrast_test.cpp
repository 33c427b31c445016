// Every text reads (4.5 : 1) against what is behind it under a light and a dark theme, as
// drawn; a light theme keeps the colours that read already.
#include <QAbstractButton>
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

#include "app/window_set.h"
#include "extras/about_window.h"
#include "extras/calendar_window.h"
#include "options/options_dialog.h"
#include "reminders/reminder_view.h"
#include "tests/support/app_fixture.h"
#include "widgets/readable_colour.h"
#include "yearview/year_grid.h"
#include "yearview/year_overview_window.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

// A "darker" scheme as desktop theme tools make it: a near-black window, grey views and a
// grey header row.
QPalette darkPalette()
{
    QPalette dark(QColor(66, 66, 66), QColor(34, 32, 32));
    dark.setColor(QPalette::Base, QColor(61, 61, 61));
    dark.setColor(QPalette::AlternateBase, QColor(92, 91, 90));
    dark.setColor(QPalette::Highlight, QColor(18, 96, 138));
    dark.setColor(QPalette::Link, QColor(9, 134, 211));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(role, Qt::white);
        dark.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    }
    return dark;
}

// Where a text is drawn, in its window's coordinates, and what it says.
struct TextArea {
    std::string what;
    QRect rect;
};

// Every text a user reads in `window`: its enabled labels and buttons, and the cells and
// header rows of its tables and calendars. Disabled controls are greyed on purpose; a selection
// is drawn in the theme's own highlight colours.
std::vector<TextArea> textAreas(const QWidget& window)
{
    std::vector<TextArea> areas;
    const auto add = [&](const QWidget& widget, const QString& what, const QRect& rect) {
        if (widget.isVisibleTo(&window) && widget.isEnabled() && !what.trimmed().isEmpty() &&
            !rect.isEmpty())
            areas.push_back({what.toStdString(), rect.translated(widget.mapTo(&window, QPoint()))});
    };
    for (const QLabel* label : window.findChildren<QLabel*>())
        add(*label, label->text(), label->contentsRect());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        add(*button, button->text(), button->rect());
    for (const QTableView* table : window.findChildren<QTableView*>()) {
        const QAbstractItemModel& model = *table->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            for (int column = 0; column < model.columnCount(); ++column) {
                const QModelIndex cell = model.index(row, column);
                if (!table->selectionModel()->isSelected(cell))
                    add(*table->viewport(), cell.data().toString(),
                        table->visualRect(cell) & table->viewport()->rect());
            }
        }
    }
    return areas;
}

using ColourCounts = std::map<QRgb, int>;

ColourCounts countColours(const QImage& image, const QRect& area)
{
    ColourCounts counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    return counts;
}

QColor mostCommon(const ColourCounts& counts)
{
    return QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                      return a.second < b.second;
                  })->first);
}

constexpr int kFine = 4;

// `window` drawn four times as fine as on the screen: even a thin stem of a small font covers
// whole pixels there, so that the text's own colour is among them.
QImage drawnFinely(QWidget& window)
{
    QImage image(window.size() * kFine, QImage::Format_RGB32);
    image.setDevicePixelRatio(kFine);
    window.render(&image);
    return image;
}

// The contrast of a text with what is behind it, as drawn: the colour most of its area has is
// the background, and the drawn colour furthest from it the text, whatever the anti-aliasing
// put between them.
double drawnContrast(const QImage& fineImage, const QRect& area)
{
    const ColourCounts counts =
        countColours(fineImage, QRect(area.topLeft() * kFine, area.size() * kFine));
    const QColor background = mostCommon(counts);
    double furthest = 1;
    for (const auto& [colour, count] : counts)
        furthest = std::max(furthest, contrastRatio(background, QColor(colour)));
    return furthest;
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
    return mostCommon(countColours(image, image.rect()));
}

class ContrastTest : public AppFixture {
protected:
    // Every window with texts of its own, shown, with today's note below the year.
    std::vector<QWidget*> shownWindows()
    {
        WindowSet& set = program->windows();
        YearOverviewWindow& planner = set.yearOverview();
        std::vector<QWidget*> all{&set.eventsManager(), &set.calendar(), &planner,
                                  &set.about(),         &alert(),        &set.options()};
        for (QWidget* w : all)
            w->show();
        auto* grid = child<YearGrid>(planner, "PIM");
        grid->setCurrentCell(*grid->cellOfDate(platform.today()));
        emit grid->mouseUp();          // a click on today
        grid->setCurrentCell({0, 0});  // today's cell in its own colours, not the selection's
        return all;
    }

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

// Every coloured style of the reminders (the red "Today:", the orange ones) reads on their
// cream, whatever the theme, since both the colour and the cream are the program's own.
TEST_F(ContrastTest, EveryReminderStyleReadsOnItsBackground)
{
    for (int style = 0; style < int(kReminderStyleCount); ++style) {
        const QColor colour = ReminderView::styleFormat(style, Qt::black).foreground().color();
        EXPECT_GE(contrastRatio(colour, QColor(255, 255, 242)), 4.5)
            << style << " " << colour.name().toStdString();
    }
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

// Measured on the screen, not in the palettes: every text of every window, light and dark.
TEST_F(ContrastTest, EveryDrawnTextReadsInLightAndDarkThemes)
{
    for (const bool dark : {false, true}) {
        if (dark)
            QApplication::setPalette(darkPalette());
        writeEvents(eventsFileWith({{"10-03-xx : Yearly", "0", "Dentist", "N"}}));
        start();
        for (QWidget* window : shownWindows()) {
            const QImage image = drawnFinely(*window);
            const std::vector<TextArea> texts = textAreas(*window);
            EXPECT_GE(texts.size(), 3u) << window->objectName().toStdString();
            for (const auto& [what, rect] : texts)
                EXPECT_GE(drawnContrast(image, rect), 4.5)
                    << window->objectName().toStdString() << " \"" << what << "\" dark " << dark;
            window->hide();
        }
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
    EXPECT_EQ(child<QLabel>(form(), "lblToday")->palette().color(QPalette::WindowText),
              QColor(128, 0, 0));
}

// A colour that reads is kept; one that does not keeps its hue, and its lightness moves no
// further than it must.
TEST(NearestReadableTest, KeepsTheHueAndGoesNoFurtherThanItMust)
{
    const std::pair<QColor, QColor> cases[] = {
        {QColor(34, 32, 32), QColor(128, 0, 0)},         // dark red on a near-black window
        {QColor(239, 239, 239), QColor(0, 128, 0)},      // green on a light grey one
        {QColor(255, 255, 196), QColor(255, 128, 128)},  // pale red on the calendar's yellow
        {QColor(Qt::white), QColor(Qt::red)},
    };
    for (const auto& [background, colour] : cases) {
        const QColor readable = nearestReadable(background, colour);
        EXPECT_GE(contrastRatio(background, readable), 4.5) << readable.name().toStdString();
        EXPECT_EQ(readable.hslHue(), colour.hslHue()) << readable.name().toStdString();
        const int back = readable.lightness() < colour.lightness() ? 1 : -1;
        const QColor stepBack =
            QColor::fromHsl(colour.hslHue(), colour.hslSaturation(), readable.lightness() + back);
        EXPECT_LT(contrastRatio(background, stepBack), 4.5) << readable.name().toStdString();
    }
    EXPECT_EQ(nearestReadable(Qt::white, QColor(128, 0, 0)), QColor(128, 0, 0));
}

}  // namespace
