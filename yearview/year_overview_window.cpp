/*
 * Builds a fixed-size, always-on-top window that holds a YearGrid, a yellow note panel and
 * Menu/Close buttons, and connects every control to a private handler run through guarded or
 * guardedSlot. Each programmatic show clears the note and the grid's notes for the 367 days from
 * today, sets the grid to today's year and, if the events file exists, marks its stored events for
 * that year. Later year changes in the grid mark the events of the new year again. A click on the
 * grid shows the selected day's note, Menu pops up the grid's own menu, and Close or Escape clear
 * the note and close the window.
 */
#include "yearview/year_overview_window.h"

#include "widgets/readable_colour.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ui/app_context.h"
#include "ui/ui_support.h"
#include "yearview/mark_event_days.h"
#include "yearview/year_grid.h"

namespace vorundix {

namespace {
constexpr QSize kClientSize(620, 365);  // the window's fixed client area
const QColor kNotePanel(255, 255, 193);
}  // namespace

YearOverviewWindow::YearOverviewWindow(AppContext& ctx) : m_ctx(ctx)
{
    initWindow(this, "frmPlanner", QStringLiteral(" Year Overview"),
               Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setToolTip(QStringLiteral("Right Click Calendar for Menu"));

    m_grid = new YearGrid(ctx);
    // Column 0 holds the row labels; every later column is one narrow day cell.
    m_grid->setColumnWidth(0, 58);
    for (int column = 1; column < YearCells::kColumns; ++column)
        m_grid->setColumnWidth(column, 14);
    m_grid->setRowHeight(0, 16);
    for (int row = 1; row < YearCells::kRows; ++row)
        m_grid->setRowHeight(row, 22);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setToolTip(QStringLiteral("Right Click for Menu"));
    m_grid->setHtmlStyle({QStringLiteral("Courier New"), false});
    m_grid->setBorderColor(kOverviewBorderColor);
    m_grid->setBookMarkColor(kOverviewBookMarkColor);
    // The sum must match the widths set above: 58 + 37 × 14 = 576, so with a frame width of 1 the
    // grid is 576 + 2 + 1 = 579 pixels wide, which fits inside the 620-pixel client area. Changing
    // a width or the column count means changing this constant too.
    const int gridWidth = 58 + 37 * 14 + 2 * m_grid->frameWidth() + 1;
    // One 16-pixel header row plus 12 rows of 22 pixels gives 280, and the frame and one pixel are
    // added as for the width.
    const int gridHeight = 16 + 12 * 22 + 2 * m_grid->frameWidth() + 1;
    m_grid->setFixedSize(gridWidth, gridHeight);

    m_noteLabel = new QLabel;
    nameControl(m_noteLabel, QStringLiteral("lblPIM"), QStringLiteral("Note of the day"));
    m_noteLabel->setWordWrap(true);
    m_noteLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_noteLabel->setToolTip(QStringLiteral("Right Click Calendar for Menu"));
    m_noteLabel->setTextFormat(Qt::PlainText);
    auto* panel = new QFrame;
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette yellow = panel->palette();
    yellow.setColor(QPalette::Window, kNotePanel);
    panel->setPalette(yellow);
    // Passed the same colour as the panel background so that the label's text is judged against
    // the yellow it actually sits on.
    keepReadableOn(m_noteLabel, kNotePanel);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(4, 2, 4, 2);
    panelLayout->addWidget(m_noteLabel);

    m_menuButton = makeButton("btnMenu", QStringLiteral("Menu"), QStringLiteral("Click for Menu"));
    m_closeButton =
        makeButton("btnClose", QStringLiteral("Close"), QStringLiteral("Close Overview window"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_menuButton);
    buttons->addWidget(m_closeButton);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(panel, 1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_grid, 0, Qt::AlignHCenter);
    layout->addLayout(bottom, 1);
    setFixedSize(kClientSize);

    connect(m_grid, &YearGrid::yearChanged, this,
            [this](int year) { guarded(m_ctx.platform, [&] { onGridYearChanged(year); }); });
    connect(m_grid, &YearGrid::mouseUp, this, [this] { onGridClicked(); });
    connect(m_menuButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onMenuClicked(); }));
    connect(m_closeButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onCloseClicked(); }));
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, guardedSlot(m_ctx, [this] { onCloseClicked(); }));
}

void YearOverviewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is restored
    // after being minimised, so only a show requested by the program reloads the events and clears
    // what is on screen.
    if (!event->spontaneous())
        guarded(m_ctx.platform, [this] { onShown(); });
}

// The events are read from the file as last saved, every time the window shows.
void YearOverviewWindow::onShown()
{
    m_noteLabel->clear();
    const QDate today = m_ctx.platform.today();
    // Days 0 to 366 make 367 days, so one full leap year from today is cleared before any events
    // are marked.
    for (int day = 0; day <= 366; ++day)
        m_grid->putDateNote(QString(), today.addDays(day));
    m_grid->setGridYear(today.year());
    if (QFileInfo::exists(m_ctx.eventsFile.path())) {
        m_grid->setGridYear(today.year());
        markEventDays(today.year());
    }
}

void YearOverviewWindow::onGridYearChanged(int)
{
    // The signal's year argument is ignored, and the year is read back from the grid itself.
    if (QFileInfo::exists(m_ctx.eventsFile.path()))
        markEventDays(m_grid->gridYear());
}

void YearOverviewWindow::markEventDays(int year)
{
    markStoredEvents(m_grid->cells(), m_ctx.eventsFile.path(), year);
}

void YearOverviewWindow::onGridClicked()
{
    QString note;
    // The note is returned through the out-parameter, and the label shows it with one leading
    // space.
    m_grid->selectedNote(note);
    m_noteLabel->setText(QStringLiteral(" ") + note);
}

void YearOverviewWindow::onMenuClicked()
{
    m_noteLabel->clear();
    // The menu opens at the button's top-left corner, mapped into global screen coordinates.
    m_grid->popupMenu()->popup(m_menuButton->mapToGlobal(QPoint(0, 0)));
}

void YearOverviewWindow::onCloseClicked()
{
    m_noteLabel->clear();
    close();
}

}  // namespace vorundix
