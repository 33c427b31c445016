#include "reminders/alert_window.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QCoreApplication>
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

#include "app/app_context.h"
#include "app/app_icon.h"
#include "app/ui_support.h"
#include "manager/events_manager_window.h"
#include "options/options_window.h"
#include "reminders/build_reminders.h"
#include "reminders/pending_cycle.h"
#include "reminders/pending_window.h"
#include "widgets/reminder_view.h"

#ifndef VORUNDIX_HOMEPAGE
#define VORUNDIX_HOMEPAGE "https://vorundix.org/"
#endif

namespace vorundix {

namespace {

}  // namespace

TfrmAlert::TfrmAlert(AppContext& ctx) : m_ctx(ctx)
{
    ctx.frmAlert = this;
    initWindow(this, "frmAlert", QStringLiteral("  Remember ..."),
               Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    buildControls();

    TimerList1 = new TimerList(ctx.platform, this);
    TimerEvent1 = &TimerList1->add(1000, guardedSlot(ctx, [this] { TimerEvent1Timer(); }));
    TimerEvent2 = &TimerList1->add(30000, guardedSlot(ctx, [this] { TimerEvent2Timer(); }));
    TimerEvent3 = &TimerList1->add(kInitialDisplayPeriod,
                                   guardedSlot(ctx, [this] { TimerEvent3Timer(); }));
    FormCreate();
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
    btnPIM->setEnabled(false);   // the year overview is not part of this build yet
    btnHelp->setEnabled(false);  // nor is the help viewer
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
    item("YearOverview1", "Year Overview")->setEnabled(false);
    connect(item("EventsManager1", "Events Manager"), &QAction::triggered, this,
            guardedSlot(m_ctx, [this] { btnManagerClick(); }));
    connect(item("HideinSystemTray1", "Hide in System Tray"), &QAction::triggered, this,
            guardedSlot(m_ctx, [this] { btnExitClick(); }));
    PopupMenu1->addSeparator();
    m_preferences = item("Preferences1", "Options ...");
    m_preferences->setEnabled(false);  // until the Options window exists
    connect(m_preferences, &QAction::triggered, this,
            guardedSlot(m_ctx, [this] { m_ctx.frmConfig->showModal(); }));
    PopupMenu1->addSeparator();
    item("Help1", "Help")->setEnabled(false);
    PopupMenu1->addSeparator();
    item("About1", "About")->setEnabled(false);
    PopupMenu1->addSeparator();
    connect(item("StopandExit1", "Stop and Exit"), &QAction::triggered, this,
            guardedSlot(m_ctx, [this] { m_ctx.Form1->Exit1Click(); }));
}

void TfrmAlert::connectWindows() { m_preferences->setEnabled(m_ctx.frmConfig != nullptr); }

void TfrmAlert::FormCreate()
{
    TimerEvent1->setEnabled(true);
    TimerEvent2->setEnabled(true);
    TimerList1->start();
    m_ctx.run.CheckStartTick = m_ctx.platform.ticks();
    lblToday->setText(todayText(clockTexts(m_ctx), QStringLiteral(" "), QStringLiteral(" - ")));
    Calendar1->setSelectedDate(m_ctx.platform.today());
    Calendar1->setCurrentPage(m_ctx.platform.today().year(), m_ctx.platform.today().month());
    showReminders();
}

// Computes the reminders of the day and shows them, with the sound of a first showing.
void TfrmAlert::showReminders()
{
    m_ctx.frmPendingEvent->PendingMemo->clear();
    const bool built = guarded(m_ctx.platform, [this] {
        BuildReminders(m_ctx.events, m_ctx.platform.today(), m_ctx.run.AlertShown,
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
    if (!m_ctx.run.AlertShown && ReminderView1->itemCount() >= 1) {
        m_ctx.platform.playWave(m_ctx.settings.AttentionSound);
        m_ctx.run.AlertShown = true;
    }
}

void TfrmAlert::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_ctx.Form1 && m_ctx.Form1->isVisible())
        m_ctx.Form1->hide();  // the two are not shown together for long
}

void TfrmAlert::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hideToTray(m_ctx, this);
}

void TfrmAlert::btnExitClick() { hideToTray(m_ctx, this); }

void TfrmAlert::btnManagerClick()
{
    m_ctx.Form1->showNormal();
    m_ctx.Form1->raise();
    m_ctx.Form1->activateWindow();
    hide();
}

void TfrmAlert::btnMenuClick()
{
    PopupMenu1->popup(btnMenu->mapToGlobal(btnMenu->rect().bottomRight()));
}

void TfrmAlert::TimerEvent1Timer()
{
    const ClockTexts now = clockTexts(m_ctx);  // the regional settings once per tick
    lblToday->setText(todayText(now, QStringLiteral(" "), QStringLiteral(" - ")));
    m_ctx.Form1->setTodayLabel(todayText(now, QStringLiteral("  "), QStringLiteral("  -  ")));
    if (m_ctx.platform.today() != m_ctx.run.ReminderDate)
        dayChange();
}

// A program left running reminds on every day, as a start on that day would: flags are saved
// first so that nothing set earlier is lost, the list is read afresh and today's reminders are
// computed and shown with the sound.
void TfrmAlert::dayChange()
{
    m_ctx.run.ReminderDate = m_ctx.platform.today();  // once per day, even if a step fails
    m_ctx.eventsFile.SaveEventsFile();
    m_ctx.eventsFile.LoadEventsFile();
    m_ctx.run.AlertShown = false;
    Calendar1->setSelectedDate(m_ctx.run.ReminderDate);
    Calendar1->setCurrentPage(m_ctx.run.ReminderDate.year(), m_ctx.run.ReminderDate.month());
    hide();  // the showing below is a first showing again, with its sound
    showReminders();
}

void TfrmAlert::TimerEvent2Timer()
{
    if (!checkIsDue(m_ctx.platform.ticks(), m_ctx.run.CheckStartTick,
                    m_ctx.settings.CheckInterval))
        return;
    for (int row = 0; row < m_ctx.events.scanCount(); ++row) {
        checkPendingRow(row);
        QCoreApplication::processEvents();  // the buttons stay alive during the check
    }
}

void TfrmAlert::checkPendingRow(int row)
{
    if (row >= m_ctx.events.scanCount() || m_ctx.events.row(row).PendingFlag != "Y")
        return;
    TfrmPendingEvent& pending = *m_ctx.frmPendingEvent;
    pending.setMemoLines(pendingMemoLines(m_ctx.events.row(row)));
    m_ctx.run.PendingRow = row;
    if (!pending.isVisible())
        pending.show();
    pending.raise();
}

void TfrmAlert::TimerEvent3Timer()
{
    TimerEvent3->setEnabled(false);
    m_ctx.frmPendingEvent->closeWindow();
}

}  // namespace vorundix
