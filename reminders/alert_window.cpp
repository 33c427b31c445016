/*
 * Builds and runs the fixed-size reminder window: a list of reminders above a bottom panel of
 * buttons, a website link, today's date, a small month calendar and a product box. The constructor
 * builds the widgets and menu, then fills in the date and calendar. showReminders later loads the
 * items and shows the window anew. Showing and hiding report to the scheduler and the clock, and
 * closing only hides the window to the tray. Buttons, menu items, keys and double-clicks lead to
 * other windows through the context's window manager; eventFilter catches the double-clicks.
 */
#include "reminders/alert_window.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>
#include <QTableView>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "ui/app_context.h"
#include "ui/app_icon.h"
#include "ui/ui_support.h"
#include "reminders/reminder_scheduler.h"
#include "reminders/reminder_view.h"
#include "widgets/readable_colour.h"

#ifndef VORUNDIX_HOMEPAGE
// A build may define its own homepage; otherwise this default is used.
#define VORUNDIX_HOMEPAGE "https://vorundix.org/"
#endif

namespace vorundix {

namespace {
constexpr QSize kClientSize(529, 425);  // the window's fixed client area
const QColor kCalendarBackground(240, 251, 255);
const QColor kProductText(128, 128, 128);  // the product box's, darkened to read
const QColor kProductBox(235, 235, 235);
const QColor kWebLinkText(128, 128, 128);  // made lighter or darker to read on the theme

QString homepage() { return QString::fromLatin1(VORUNDIX_HOMEPAGE); }

// The keys that open a focused link, as a click does.
bool isLinkKey(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The keypad's Enter sends Key_Enter and the main key sends Key_Return, so both are accepted.
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

}  // namespace

AlertWindow::AlertWindow(AppContext& ctx, ReminderScheduler& scheduler)
    : m_ctx(ctx), m_scheduler(scheduler)
{
    // Minimize and close buttons are shown but no maximize one, in keeping with the fixed size set
    // in buildControls.
    initWindow(this, "frmAlert", QStringLiteral("  Remember ..."),
               Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
    fillControls();
}

void AlertWindow::buildControls()
{
    m_reminderView = new ReminderView;
    nameControl(m_reminderView, "ReminderView", QStringLiteral("Reminders"));
    m_reminderView->setToolTip(QStringLiteral("Right Click for Menu"));
    m_reminderView->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* panel = new QFrame;
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    // The list's panel has a fixed height; the bottom panel takes the rest of the fixed client
    // area through its stretch of 1.
    panel->setFixedHeight(313);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(m_reminderView);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(panel);
    layout->addWidget(buildBottomPanel(), 1);
    buildMenu();
    setFixedSize(kClientSize);
    centreOnScreen(this);

    connect(m_reminderView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The request's point is in viewport coordinates, so it is mapped from the viewport rather
        // than from the view.
        m_alertMenu->popup(m_reminderView->viewport()->mapToGlobal(at));
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape hides to the tray, as the hide button and the menu item do.
    connect(escape, &QShortcut::activated, this, guardedSlot(m_ctx, [this] { onHideClicked(); }));
}

QWidget* AlertWindow::buildBottomPanel()
{
    m_yearOverviewButton = makeButton("btnPIM", "Year Overview", "Open Year Overview of Events");
    m_managerButton = makeButton("btnManager", "Events Manager", "Open events list editor");
    m_hideButton = makeButton("btnExit", "Hide in System Tray", "Close program");
    m_helpButton = makeButton("btnHelp", "Help", "Click for Help");
    m_menuButton = makeButton("btnMenu", "Menu", "Click for Menu");
    for (QPushButton* b : {m_helpButton, m_menuButton}) {
        b->setFlat(true);
        b->setFixedSize(44, 20);
    }

    // The link colour is worked out once against the window's palette; showWebLink reuses it each
    // time the focus changes.
    m_webLinkColour = readableOnWindow(palette(), kWebLinkText);
    m_webLink = new QLabel;
    showWebLink(false);
    nameControl(m_webLink, "webLink", QStringLiteral("Visit website"));
    m_webLink->setToolTip(QStringLiteral("Visit website"));
    m_webLink->setAlignment(Qt::AlignCenter);
    // Tab focus only: a click does not move the focus here, and the filter handles underlining and
    // the opening keys.
    m_webLink->setFocusPolicy(Qt::TabFocus);  // keys and focus: the event filter
    m_webLink->installEventFilter(this);
    // Both keep the desktop's font family, not the window's.
    QFont small = QApplication::font();
    small.setPointSize(7);
    m_webLink->setFont(small);
    connect(m_webLink, &QLabel::linkActivated, this,
            guardedSlot(m_ctx, [this] { onWebLinkActivated(); }));

    m_todayLabel = new QLabel;
    m_todayLabel->setObjectName(QStringLiteral("lblToday"));
    m_todayLabel->setAlignment(Qt::AlignCenter);
    QFont bold = m_todayLabel->font();
    bold.setBold(true);
    m_todayLabel->setFont(bold);

    m_calendar = new QCalendarWidget;
    nameControl(m_calendar, "Calendar1", QStringLiteral("Calendar"));
    m_calendar->setToolTip(QStringLiteral("Double click for browsable calendar"));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    // With no navigation bar and no selection, the calendar only shows the month that showDay
    // sets.
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_calendar->setSelectionMode(QCalendarWidget::NoSelection);
    m_calendar->setFont(QFont(QStringLiteral("Arial"), 6));
    m_calendar->setFixedSize(190, 92);
    if (auto* days = m_calendar->findChild<QTableView*>()) {  // six weeks in a small box
        setFixedBackground(days, kCalendarBackground);
        keepReadableOn(days, kCalendarBackground, QPalette::Text);
        // The weekend colours are checked against both the fixed day background and the header's
        // alternate-base colour.
        keepWeekendsReadable(days->palette().color(QPalette::AlternateBase));
        // Minimum sections of 8 pixels let the header and six week rows fit in the 92-pixel
        // height.
        days->verticalHeader()->setMinimumSectionSize(8);
        days->horizontalHeader()->setMinimumSectionSize(8);
    }

    m_cobranderLabel = new QLabel(QStringLiteral("Vorundix"));
    m_cobranderLabel->setObjectName(QStringLiteral("cobranderLabel"));
    m_cobranderLabel->setAlignment(Qt::AlignCenter);
    m_cobranderLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The text colour is moved only as far as needed to read on the fixed grey box.
    setFixedColour(m_cobranderLabel, QPalette::WindowText,
                   nearestReadable(kProductBox, kProductText));
    setFixedBackground(m_cobranderLabel, kProductBox);
    QFont productFont = QApplication::font();
    productFont.setBold(true);
    m_cobranderLabel->setFont(productFont);

    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 2, 8, 0);
    grid->setVerticalSpacing(2);
    // Three columns: the left holds Year Overview, the link and Events Manager. The middle holds
    // today's date over the calendar and takes the spare width. The right holds Help and Menu, the
    // product box and the hide button.
    grid->addWidget(m_yearOverviewButton, 0, 0);
    grid->addWidget(m_webLink, 1, 0, 2, 1);
    grid->addWidget(m_managerButton, 3, 0);
    grid->addWidget(m_todayLabel, 0, 1);
    grid->addWidget(m_calendar, 1, 1, 3, 1, Qt::AlignHCenter);
    auto* smallButtons = new QHBoxLayout;
    smallButtons->addWidget(m_helpButton);
    smallButtons->addWidget(m_menuButton);
    grid->addLayout(smallButtons, 0, 2);
    grid->addWidget(m_cobranderLabel, 1, 2, 2, 1);
    grid->addWidget(m_hideButton, 3, 2);
    grid->setColumnStretch(1, 1);

    connect(m_managerButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onManagerClicked(); }));
    connect(m_menuButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onMenuClicked(); }));
    connect(m_hideButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onHideClicked(); }));
    opensWindow(m_ctx, m_yearOverviewButton, WindowKind::YearOverview);
    opensWindow(m_ctx, m_helpButton, WindowKind::Help);
    // Double-clicks: the small calendar opens the browsable one, the product box About.
    m_calendar->findChild<QTableView*>()->viewport()->installEventFilter(this);
    m_cobranderLabel->installEventFilter(this);
    return panel;
}

// Underlined while it has the focus, as a link under the mouse would be.
void AlertWindow::showWebLink(bool focused)
{
    // Example: focused gives text-decoration underline; %2 is the colour's #rrggbb name.
    m_webLink->setText(
        QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: %3;\">Vorundix<br>"
                       "events reminder</a>")
            .arg(homepage(), m_webLinkColour.name(),
                 focused ? QStringLiteral("underline") : QStringLiteral("none")));
}

// The calendar's red weekends, darkened as far as it takes to read on the days and the header.
void AlertWindow::keepWeekendsReadable(const QColor& header)
{
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday}) {
        QTextCharFormat format = m_calendar->weekdayTextFormat(day);
        // Saturday and Sunday keep separate formats, so each colour is adjusted on its own.
        format.setForeground(
            nearestReadable({kCalendarBackground, header}, format.foreground().color()));
        m_calendar->setWeekdayTextFormat(day, format);
    }
}

void AlertWindow::buildMenu()
{
    m_alertMenu = new QMenu(this);
    m_alertMenu->setObjectName(QStringLiteral("PopupMenu1"));
    // Each item gets the caption shown and an object name by which it can be found.
    const auto item = [this](const char* name, const char* caption) {
        QAction* action = m_alertMenu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    opensWindow(m_ctx, item("YearOverview1", "Year Overview"), WindowKind::YearOverview);
    connect(item("EventsManager1", "Events Manager"), &QAction::triggered, this,
            guardedSlot(m_ctx, [this] { onManagerClicked(); }));
    connect(item("HideinSystemTray1", "Hide in System Tray"), &QAction::triggered, this,
            guardedSlot(m_ctx, [this] { onHideClicked(); }));
    m_alertMenu->addSeparator();
    opensWindow(m_ctx, item("Preferences1", "Options ..."), WindowKind::Options);
    m_alertMenu->addSeparator();
    opensWindow(m_ctx, item("Help1", "Help"), WindowKind::Help);
    m_alertMenu->addSeparator();
    opensWindow(m_ctx, item("About1", "About"), WindowKind::About);
    m_alertMenu->addSeparator();
    // Stop and Exit is the only item here that leaves the program rather than opening or hiding a
    // window.
    connect(item("StopandExit1", "Stop and Exit"), &QAction::triggered, this,
            guardedSlot(m_ctx, [this] { m_ctx.windows->stopAndExit(); }));
}

void AlertWindow::fillControls()
{
    m_todayLabel->setText(todayText(clockTexts(m_ctx), QStringLiteral(" "), QStringLiteral(" - ")));
    // Updated on every tick of the context's clock; with this window as context, the connection
    // ends when the window is destroyed.
    connect(&m_ctx.clock, &ClockLabels::tick, this, [this](const ClockTexts& now) {
        m_todayLabel->setText(todayText(now, QStringLiteral(" "), QStringLiteral(" - ")));
    });
    showDay(m_ctx.platform.today());
}

void AlertWindow::showDay(QDate day)
{
    m_calendar->setSelectedDate(day);
    // Both the selected date and the shown page are set, so the month of `day` is the one
    // displayed.
    m_calendar->setCurrentPage(day.year(), day.month());
}

void AlertWindow::showReminders(QDate day, std::vector<ReminderItem> items)
{
    showDay(day);
    // The items are set and laid out before the window shows, so showEvent counts them.
    m_reminderView->setItems(std::move(items));
    m_reminderView->layOut();
    hide();  // the showing below is a first showing, with its sound
    showWindow();
}

const std::vector<ReminderItem>& AlertWindow::reminderItems() const
{
    return m_reminderView->items();
}

void AlertWindow::showWindow()
{
    // onManagerClicked does the reverse, hiding this window when the manager opens.
    if (m_ctx.windows->isWindowVisible(WindowKind::EventsManager))
        m_ctx.windows->hideWindow(WindowKind::EventsManager);  // not shown together
    // showNormal restores a minimized window, which show() alone would leave minimized.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void AlertWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The scheduler is told on every showing whether at least one reminder is listed.
    m_scheduler.alertShown(m_reminderView->itemCount() >= 1);
    // viewerShown and viewerHidden come in pairs, from showEvent and hideEvent.
    m_ctx.clock.viewerShown(this);
}

void AlertWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_ctx.clock.viewerHidden(this);
}

bool AlertWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_webLink) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            showWebLink(event->type() == QEvent::FocusIn);
        if (!isLinkKey(event))
            return QWidget::eventFilter(watched, event);
        guarded(m_ctx.platform, [this] { onWebLinkActivated(); });
        // Returning true consumes the key, so the label does nothing more with it.
        return true;
    }
    if (event->type() != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    // Besides the link, only the calendar's day grid and the product box are watched, so any other
    // double-click here is the calendar's.
    if (watched == m_cobranderLabel)
        guarded(m_ctx.platform, [this] { onAboutChosen(); });
    else
        guarded(m_ctx.platform, [this] { onCalendarDoubleClicked(); });
    return true;
}

void AlertWindow::onWebLinkActivated() { m_ctx.platform.open(homepage()); }

void AlertWindow::onCalendarDoubleClicked() { m_ctx.windows->showWindow(WindowKind::Calendar); }

void AlertWindow::onAboutChosen() { m_ctx.windows->showWindow(WindowKind::About); }

void AlertWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the close keeps the window alive; it is only hidden to the tray.
    event->ignore();
    hideToTray(m_ctx, this);
}

void AlertWindow::onHideClicked() { hideToTray(m_ctx, this); }

void AlertWindow::onManagerClicked()
{
    m_ctx.windows->showWindow(WindowKind::EventsManager);
    // The manager is shown first and this window hidden after, so one of the two stays visible
    // throughout.
    hide();
}

void AlertWindow::onMenuClicked()
{
    // The menu opens at the button's bottom-right corner, mapped to global coordinates.
    m_alertMenu->popup(m_menuButton->mapToGlobal(m_menuButton->rect().bottomRight()));
}

}  // namespace vorundix
