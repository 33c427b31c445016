/*
 * Draws a month calendar in fixed colours inside a tool window that stays on top. CalendarWindow
 * builds its MonthCalendar only on the first showing, through setVisible calling buildContent.
 * That first build moves the calendar to the day the window was created. Later showings reuse the
 * same calendar, so the month the user browsed to stays in view. MonthCalendar paints the days of
 * the shown month through Qt, and paints the leading and trailing days of the neighbouring months
 * itself.
 */
#include "extras/calendar_window.h"

#include <QPainter>
#include <QTextCharFormat>
#include <QAbstractItemView>
#include <QToolButton>

#include "widgets/readable_colour.h"
#include <QVBoxLayout>

#include "ui/app_context.h"
#include "ui/ui_support.h"

namespace vorundix {

namespace {
constexpr QSize kClientSize(209, 163);  // the window's fixed client area

const QColor kTitle(111, 0, 0);
const QColor kMonth(255, 255, 196);
// a pale red, darkened as far as it takes to read
const QColor kOtherMonth = nearestReadable(kMonth, QColor(255, 128, 128));

}  // namespace

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setObjectName(QStringLiteral("MonthCalendar"));
    setAccessibleName(QStringLiteral("Calendar"));
    QFont bold(QStringLiteral("Arial"), 8);
    bold.setBold(true);
    setFont(bold);
    setFirstDayOfWeek(Qt::Sunday);
    setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setGridVisible(false);
    // %1 colours the month bar and its buttons with the title colour, and %2 gives the day grid
    // the month background.
    setStyleSheet(
        QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background: %1; }"
                       "QCalendarWidget QToolButton { color: white; background: %1; }"
                       "QCalendarWidget QAbstractItemView { background: %2; }")
            .arg(kTitle.name(), kMonth.name()));
    // the arrows of the month bar, named for screen readers
    for (const auto& [name, text] : {std::pair{"qt_calendar_prevmonth", "Previous month"},
                                     std::pair{"qt_calendar_nextmonth", "Next month"}}) {
        // The arrows are found by Qt's own object names; if one is not found, it is simply left
        // without a name.
        if (auto* arrow = findChild<QToolButton*>(QString::fromLatin1(name))) {
            arrow->setAccessibleName(QString::fromLatin1(text));
            arrow->setToolTip(QString::fromLatin1(text));
        }
    }
    // The day grid is the first item view among the calendar's children; its text colour is kept
    // readable against the month background.
    if (auto* days = findChild<QAbstractItemView*>())
        keepReadableOn(days, kMonth, QPalette::Text);  // dark themes too
    // A default format replaces the colour Qt gives weekends, so Saturday and Sunday look like
    // weekdays.
    QTextCharFormat weekend;  // weekends read like the other days: no colour of their own
    setWeekdayTextFormat(Qt::Saturday, weekend);
    setWeekdayTextFormat(Qt::Sunday, weekend);
    setFixedSize(kClientSize);
}

void MonthCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const
{
    // Days of the shown month keep Qt's painting, which draws the selection and focus.
    if (date.month() == monthShown() && date.year() == yearShown()) {
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    // Save and restore keep the fill and pen from leaking into the cells painted after this one.
    painter->save();
    painter->fillRect(rect, kMonth);
    painter->setPen(kOtherMonth);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

// The day is taken once, here, so a window shown days later still opens on its creation day.
CalendarWindow::CalendarWindow(AppContext& ctx) : m_ctx(ctx), m_created(ctx.platform.today())
{
    initWindow(this, "frmCalendar", QStringLiteral("Vorundix Calendar"),
               Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
}

void CalendarWindow::buildContent()
{
    // The early return keeps a second call from adding another layout or resetting the browsed
    // month through fillControls.
    if (m_calendar)
        return;
    m_calendar = new MonthCalendar;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_calendar);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // the window fits its calendar
    fillControls();
}

void CalendarWindow::setVisible(bool visible)
{
    // Building before the base call means the very first showing already has its calendar and
    // fixed size.
    if (visible)
        buildContent();
    QWidget::setVisible(visible);
}

// Once per run: later showings keep the month the user browsed to.
void CalendarWindow::fillControls()
{
    m_calendar->setSelectedDate(m_created);
    m_calendar->setCurrentPage(m_created.year(), m_created.month());
}

}  // namespace vorundix
