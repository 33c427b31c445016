#include "reminders/alert_window.h"

#include <QApplication>

#include <QTimeZone>

#include <algorithm>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QShortcut>
#include <QTableView>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "ui/app_context.h"
#include "ui/app_icon.h"
#include "ui/ui_support.h"
#include "reminders/build_reminders.h"
#include "reminders/pending_cycle.h"
#include "reminders/reminder_cycle.h"
#include "reminders/reminder_view.h"

#ifndef VORUNDIX_HOMEPAGE
#define VORUNDIX_HOMEPAGE "https://vorundix.org/"
#endif

namespace vorundix {

namespace {

// Milliseconds from now until just after the next midnight of now's own time zone; a day of a
// daylight-saving change is an hour shorter or longer.
uint32_t msToNextMidnight(const QDateTime& now)
{
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0), now.timeZone());
    const qint64 ms = now.msecsTo(midnight) + 500;
    return uint32_t(std::clamp<qint64>(ms, 1000, 25 * 3600 * 1000));
}

}  // namespace

TfrmAlert::TfrmAlert(AppContext& ctx, ReminderCycle& cycle) : m_ctx(ctx), m_cycle(cycle)
{
    initWindow(this, "frmAlert", QStringLiteral("  Remember ..."),
               Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
    buildTimers();
    FormCreate();
}

void TfrmAlert::buildTimers()
{
    TimerList1 = new TimerList(m_ctx.platform, this);
    TimerEvent1 = &TimerList1->add(1000, guardedSlot(m_ctx, [this] { TimerEvent1Timer(); }));
    TimerEvent2 = &TimerList1->add(30000, guardedSlot(m_ctx, [this] { TimerEvent2Timer(); }));
    TimerEvent3 = &TimerList1->add(kInitialDisplayPeriod,
                                   guardedSlot(m_ctx, [this] { TimerEvent3Timer(); }));
    MidnightTimer = &TimerList1->add(msToNextMidnight(m_ctx.platform.now()),
                                     guardedSlot(m_ctx, [this] {
                                         noticeDayChange();
                                         armMidnightTimer();
                                     }));
    m_cycle.setDisplayTimer(*TimerEvent3);
    // Queued: a window that has just come into view finishes showing before the labels change.
    connect(&m_ctx.clock, &ClockLabels::started, this, [this] { clockWanted(true); },
            Qt::QueuedConnection);
    connect(&m_ctx.clock, &ClockLabels::stopped, this, [this] { clockWanted(false); });
    connect(&m_ctx.clock, &ClockLabels::tick, this, [this](const ClockTexts& now) {
        lblToday->setText(todayText(now, QStringLiteral(" "), QStringLiteral(" - ")));
    });
}

void TfrmAlert::buildControls()
{
    ReminderView1 = new ReminderView;
    nameControl(ReminderView1, "ReminderView", QStringLiteral("Reminders"));
    ReminderView1->setToolTip(QStringLiteral("Right Click for Menu"));
    ReminderView1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* panel = new QFrame;
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    panel->setFixedHeight(313);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(ReminderView1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(panel);
    layout->addWidget(buildBottomPanel(), 1);
    buildMenu();
    setFixedSize(529, 425);
    centreOnScreen(this);

    connect(ReminderView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1->popup(ReminderView1->viewport()->mapToGlobal(at));
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, guardedSlot(m_ctx, [this] { btnExitClick(); }));
}

QWidget* TfrmAlert::buildBottomPanel()
{
    btnPIM = makeButton("btnPIM", "Year Overview", "Open Year Overview of Events");
    btnManager = makeButton("btnManager", "Events Manager", "Open events list editor");
    btnExit = makeButton("btnExit", "Hide in System Tray", "Close program");
    btnHelp = makeButton("btnHelp", "Help", "Click for Help");
    btnMenu = makeButton("btnMenu", "Menu", "Click for Menu");
    for (QPushButton* b : {btnHelp, btnMenu}) {
        b->setFlat(true);
        b->setFixedSize(44, 20);
    }

    webLink = new QLabel(QStringLiteral(
        "<a href=\"%1\" style=\"color: gray; text-decoration: none;\">Vorundix<br>events "
        "reminder</a>").arg(QString::fromLatin1(VORUNDIX_HOMEPAGE)));
    nameControl(webLink, "webLink", QStringLiteral("Visit website"));
    webLink->setToolTip(QStringLiteral("Visit website"));
    webLink->setAlignment(Qt::AlignCenter);
    webLink->setStyleSheet(QStringLiteral("font-size: 7pt;"));
    connect(webLink, &QLabel::linkActivated, this,
            [this](const QString& url) { guarded(m_ctx.platform, [&] { m_ctx.platform.open(url); }); });

    lblToday = new QLabel;
    lblToday->setObjectName(QStringLiteral("lblToday"));
    lblToday->setAlignment(Qt::AlignCenter);
    QFont bold = lblToday->font();
    bold.setBold(true);
    lblToday->setFont(bold);

    Calendar1 = new QCalendarWidget;
    nameControl(Calendar1, "Calendar1", QStringLiteral("Calendar"));
    Calendar1->setToolTip(QStringLiteral("Double click for browsable calendar"));
    Calendar1->setFirstDayOfWeek(Qt::Sunday);
    Calendar1->setNavigationBarVisible(false);
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar1->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    Calendar1->setSelectionMode(QCalendarWidget::NoSelection);
    Calendar1->setFont(QFont(QStringLiteral("Arial"), 6));
    Calendar1->setStyleSheet(QStringLiteral(
        "QCalendarWidget QAbstractItemView { background: rgb(240, 251, 255); }"));
    Calendar1->setFixedSize(190, 92);
    if (auto* days = Calendar1->findChild<QTableView*>()) {  // six weeks in a small box
        days->verticalHeader()->setMinimumSectionSize(8);
        days->horizontalHeader()->setMinimumSectionSize(8);
    }

    cobranderLabel = new QLabel(QStringLiteral("Vorundix"));
    cobranderLabel->setObjectName(QStringLiteral("cobranderLabel"));
    cobranderLabel->setAlignment(Qt::AlignCenter);
    cobranderLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    cobranderLabel->setStyleSheet(QStringLiteral(
        "QLabel { color: gray; font-weight: bold; background: rgb(235, 235, 235); }"));

    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 2, 8, 0);
    grid->setVerticalSpacing(2);
    grid->addWidget(btnPIM, 0, 0);
    grid->addWidget(webLink, 1, 0, 2, 1);
    grid->addWidget(btnManager, 3, 0);
    grid->addWidget(lblToday, 0, 1);
    grid->addWidget(Calendar1, 1, 1, 3, 1, Qt::AlignHCenter);
    auto* smallButtons = new QHBoxLayout;
    smallButtons->addWidget(btnHelp);
    smallButtons->addWidget(btnMenu);
    grid->addLayout(smallButtons, 0, 2);
    grid->addWidget(cobranderLabel, 1, 2, 2, 1);
    grid->addWidget(btnExit, 3, 2);
    grid->setColumnStretch(1, 1);

    connect(btnManager, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { btnManagerClick(); }));
    connect(btnMenu, &QPushButton::clicked, this, guardedSlot(m_ctx, [this] { btnMenuClick(); }));
    connect(btnExit, &QPushButton::clicked, this, guardedSlot(m_ctx, [this] { btnExitClick(); }));
    opensWindow(m_ctx, btnPIM, WindowKind::YearOverview);
    opensWindow(m_ctx, btnHelp, WindowKind::Help);
    // Double-clicks: the small calendar opens the browsable one, the product box About.
    Calendar1->findChild<QTableView*>()->viewport()->installEventFilter(this);
    cobranderLabel->installEventFilter(this);
    return panel;
}

void TfrmAlert::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const char* name, const char* caption) {
        QAction* action = PopupMenu1->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    opensWindow(m_ctx, item("YearOverview1", "Year Overview"), WindowKind::YearOverview);
    connect(item("EventsManager1", "Events Manager"), &QAction::triggered, this,
            guardedSlot(m_ctx, [this] { btnManagerClick(); }));
    connect(item("HideinSystemTray1", "Hide in System Tray"), &QAction::triggered, this,
            guardedSlot(m_ctx, [this] { btnExitClick(); }));
    PopupMenu1->addSeparator();
    opensWindow(m_ctx, item("Preferences1", "Options ..."), WindowKind::Options);
    PopupMenu1->addSeparator();
    opensWindow(m_ctx, item("Help1", "Help"), WindowKind::Help);
    PopupMenu1->addSeparator();
    opensWindow(m_ctx, item("About1", "About"), WindowKind::About);
    PopupMenu1->addSeparator();
    connect(item("StopandExit1", "Stop and Exit"), &QAction::triggered, this,
            guardedSlot(m_ctx, [this] { m_ctx.windows->stopAndExit(); }));
}

void TfrmAlert::FormCreate()
{
    TimerEvent1->setEnabled(true);  // the window shows itself below
    TimerEvent2->setEnabled(true);
    MidnightTimer->setEnabled(true);
    TimerList1->start();
    m_cycle.restartCheckCount();
    lblToday->setText(todayText(clockTexts(m_ctx), QStringLiteral(" "), QStringLiteral(" - ")));
    Calendar1->setSelectedDate(m_ctx.platform.today());
    Calendar1->setCurrentPage(m_ctx.platform.today().year(), m_ctx.platform.today().month());
    m_ctx.windows->clearPendingEvent();
    showReminders();
}

// Computes the reminders of the day and shows them, with the sound of a first showing.
void TfrmAlert::showReminders()
{
    const bool built = guarded(m_ctx.platform, [this] {
        BuildReminders(m_ctx.events, m_ctx.platform.today(), m_cycle.AlertShown,
                       *ReminderView1);
    });
    if (built && ReminderView1->itemCount() <= 1)
        addNoRemindersItems(*ReminderView1);
    showWindow();
}

void TfrmAlert::showWindow()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TfrmAlert::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (ReminderView1->itemCount() >= 1 && m_cycle.firstShowing())
        m_ctx.platform.playWave(m_ctx.settings.AttentionSound);
    m_ctx.clock.viewerShown(this);
}

void TfrmAlert::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_ctx.clock.viewerHidden(this);
}

void TfrmAlert::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_ctx.windows->isWindowVisible(WindowKind::EventsManager))
        m_ctx.windows->hideWindow(WindowKind::EventsManager);  // not shown together for long
}

bool TfrmAlert::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    if (watched == cobranderLabel)
        guarded(m_ctx.platform, [this] { About1Click(); });
    else
        guarded(m_ctx.platform, [this] { Calendar1DblClick(); });
    return true;
}

void TfrmAlert::Calendar1DblClick() { m_ctx.windows->showWindow(WindowKind::Calendar); }

void TfrmAlert::About1Click() { m_ctx.windows->showWindow(WindowKind::About); }

void TfrmAlert::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hideToTray(m_ctx, this);
}

void TfrmAlert::btnExitClick() { hideToTray(m_ctx, this); }

void TfrmAlert::btnManagerClick()
{
    m_ctx.windows->showWindow(WindowKind::EventsManager);
    hide();
}

void TfrmAlert::btnMenuClick()
{
    PopupMenu1->popup(btnMenu->mapToGlobal(btnMenu->rect().bottomRight()));
}

// The clock runs only while a window showing its labels can be seen; coming into view, the
// labels are brought up to date at once, and with them a day change is noticed.
void TfrmAlert::clockWanted(bool wanted)
{
    if (!wanted) {
        TimerEvent1->setEnabled(false);
        return;
    }
    if (!m_ctx.clock.wanted() || TimerEvent1->enabled())
        return;  // hidden again before this queued call ran, or the labels are current
    TimerEvent1->setEnabled(true);
    guarded(m_ctx.platform, [this] { TimerEvent1Timer(); });
}

void TfrmAlert::TimerEvent1Timer()
{
    emit m_ctx.clock.tick(clockTexts(m_ctx));  // the regional settings once per tick
    noticeDayChange();
}

void TfrmAlert::noticeDayChange()
{
    // An open dialog may hold a row of the list: the reload waits until it closes.
    if (m_cycle.isNewDay(m_ctx.platform.today()) && !QApplication::activeModalWidget())
        dayChange();
}

// A program left running reminds on every day, as a start on that day would: flags are saved
// first so that nothing set earlier is lost, the list is read afresh and today's reminders are
// computed and shown with the sound.
void TfrmAlert::dayChange()
{
    m_cycle.ReminderDate = m_ctx.platform.today();  // once per day, even if a step fails
    armMidnightTimer();
    m_ctx.eventsFile.SaveEventsFile();
    m_ctx.eventsFile.LoadEventsFile();
    m_cycle.AlertShown = false;
    Calendar1->setSelectedDate(m_cycle.ReminderDate);
    Calendar1->setCurrentPage(m_cycle.ReminderDate.year(), m_cycle.ReminderDate.month());
    hide();  // the showing below is a first showing again, with its sound
    showReminders();
}

void TfrmAlert::armMidnightTimer()
{
    MidnightTimer->setEnabled(false);
    MidnightTimer->setPeriod(msToNextMidnight(m_ctx.platform.now()));
    MidnightTimer->setEnabled(true);
}

void TfrmAlert::TimerEvent2Timer()
{
    noticeDayChange();  // the wall clock may have moved while the machine slept
    const int row = m_cycle.pendingCheck(m_ctx.events, m_ctx.settings);
    if (row >= 0)
        m_ctx.windows->showPendingEvent(pendingMemoLines(m_ctx.events.row(row)));
}

void TfrmAlert::TimerEvent3Timer()
{
    m_cycle.stopDisplayTimer();
    m_ctx.windows->hideWindow(WindowKind::PendingEvent);
}

}  // namespace vorundix
