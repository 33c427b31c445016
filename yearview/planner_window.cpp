/*
 * The Year Overview window: a year grid above a panel that shows the clicked day's note, with Menu
 * and Close buttons beside it. Each time the program shows the window, FormShow clears the notes
 * from today on, sets the grid to the current year and, where the events file exists, places the
 * stored events' descriptions. A change of the grid's year places them again for the new year. A
 * click on the grid shows the selected cell's note, and the Menu and Close handlers clear the
 * panel first.
 */
#include "yearview/planner_window.h"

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

TfrmPlanner::TfrmPlanner(AppContext& ctx) : m_ctx(ctx)
{
    initWindow(this, "frmPlanner", QStringLiteral(" Year Overview"),
               Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setToolTip(QStringLiteral("Right Click Calendar for Menu"));

    PIM = new TYearGrid(ctx);
    // Column 0 holds the month names, and each day-slot column is 14 pixels wide.
    PIM->setColumnWidth(0, 58);
    for (int column = 1; column < YearCells::kColumns; ++column)
        PIM->setColumnWidth(column, 14);
    // The heading row is lower than the twelve month rows.
    PIM->setRowHeight(0, 16);
    for (int row = 1; row < YearCells::kRows; ++row)
        PIM->setRowHeight(row, 22);
    PIM->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PIM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PIM->setToolTip(QStringLiteral("Right Click for Menu"));
    PIM->HTMLBorder = false;
    PIM->HTMLFontName = QStringLiteral("Courier New");
    PIM->setBorderColor(kOverviewBorderColor);
    PIM->setBookMarkColor(kOverviewBookMarkColor);
    // The grid is sized to its cells: 58 + 37 × 14 = 576 pixels of columns and 16 + 12 × 22 = 280
    // pixels of rows, plus the frame on both sides and one pixel.
    const int gridWidth = 58 + 37 * 14 + 2 * PIM->frameWidth() + 1;
    const int gridHeight = 16 + 12 * 22 + 2 * PIM->frameWidth() + 1;
    PIM->setFixedSize(gridWidth, gridHeight);

    lblPIM = new QLabel;
    nameControl(lblPIM, QStringLiteral("lblPIM"), QStringLiteral("Note of the day"));
    lblPIM->setWordWrap(true);
    lblPIM->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblPIM->setToolTip(QStringLiteral("Right Click Calendar for Menu"));
    lblPIM->setTextFormat(Qt::PlainText);
    auto* panel = new QFrame;
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette yellow = panel->palette();
    yellow.setColor(QPalette::Window, kNotePanel);
    panel->setPalette(yellow);
    // The panel's background is fixed, so the label's text colour is adjusted to read on it
    // whatever the theme.
    keepReadableOn(lblPIM, kNotePanel);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(4, 2, 4, 2);
    panelLayout->addWidget(lblPIM);

    btnMenu = makeButton("btnMenu", QStringLiteral("Menu"), QStringLiteral("Click for Menu"));
    btnClose = makeButton("btnClose", QStringLiteral("Close"),
                          QStringLiteral("Close Overview window"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnMenu);
    buttons->addWidget(btnClose);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(panel, 1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(PIM, 0, Qt::AlignHCenter);
    layout->addLayout(bottom, 1);
    setFixedSize(kClientSize);

    connect(PIM, &TYearGrid::onYearChanged, this,
            [this](int year) { guarded(m_ctx.platform, [&] { PIMYearChanged(year); }); });
    connect(PIM, &TYearGrid::mouseUp, this, [this] { PIMMouseUp(); });
    connect(btnMenu, &QPushButton::clicked, this, guardedSlot(m_ctx, [this] { btnMenuClick(); }));
    connect(btnClose, &QPushButton::clicked, this, guardedSlot(m_ctx, [this] { btnCloseClick(); }));
    // Escape closes the window the same way the Close button does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, guardedSlot(m_ctx, [this] { btnCloseClick(); }));
}

void TfrmPlanner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only shows that the program asks for load the events; spontaneous ones sent by the window
    // system, such as a restore from minimised, do not.
    if (!event->spontaneous())
        guarded(m_ctx.platform, [this] { FormShow(); });
}

// The events are read from the file as last saved, every time the window shows.
void TfrmPlanner::FormShow()
{
    lblPIM->clear();
    const QDate today = m_ctx.platform.today();
    // Clears the notes of today and of the 366 days after it, 367 dates in all, reaching into the
    // next year.
    for (int day = 0; day <= 366; ++day)
        PIM->PutDateNote(QString(), today.addDays(day));
    PIM->setGridYear(today.year());
    if (QFileInfo::exists(m_ctx.eventsFile.path())) {
        PIM->setGridYear(today.year());
        markEventDays(today.year());
    }
}

void TfrmPlanner::PIMYearChanged(int)
{
    // Without an events file, nothing is placed for the new year.
    if (QFileInfo::exists(m_ctx.eventsFile.path()))
        markEventDays(PIM->GridYear());
}

void TfrmPlanner::markEventDays(int year)
{
    MarkEventDays(PIM->cells(), m_ctx.eventsFile.path(), year);
}

void TfrmPlanner::PIMMouseUp()
{
    QString note;
    PIM->SelectedNote(note);
    // The note is shown after a single leading space.
    lblPIM->setText(QStringLiteral(" ") + note);
}

void TfrmPlanner::btnMenuClick()
{
    lblPIM->clear();
    // The grid's own popup menu opens at the button's top-left corner.
    PIM->popupMenu()->popup(btnMenu->mapToGlobal(QPoint(0, 0)));
}

void TfrmPlanner::btnCloseClick()
{
    // The panel is emptied before the window closes.
    lblPIM->clear();
    close();
}

}  // namespace vorundix
