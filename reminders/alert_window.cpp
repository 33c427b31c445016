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
#define VORUNDIX_HOMEPAGE "https://vorundix.org/"
#endif

namespace vorundix {

namespace {
constexpr QSize kClientSize(529, 425);  // the window's fixed client area
const QColor kCalendarBackground(240, 251, 255);
const QColor kProductText(128, 128, 128);  // the product box's
const QColor kProductBox(235, 235, 235);
}  // namespace

TfrmAlert::TfrmAlert(AppContext& ctx, ReminderScheduler& scheduler)
    : m_ctx(ctx), m_scheduler(scheduler)
{
    initWindow(this, "frmAlert", QStringLiteral("  Remember ..."),
               Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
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
    setFixedSize(kClientSize);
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
    // Both keep the desktop's font family, not the window's.
    QFont small = QApplication::font();
    small.setPointSize(7);
    webLink->setFont(small);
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
    Calendar1->setFixedSize(190, 92);
    if (auto* days = Calendar1->findChild<QTableView*>()) {  // six weeks in a small box
        setFixedBackground(days, kCalendarBackground);
        keepReadableOn(days, kCalendarBackground, QPalette::Text);
        days->verticalHeader()->setMinimumSectionSize(8);
        days->horizontalHeader()->setMinimumSectionSize(8);
    }

    cobranderLabel = new QLabel(QStringLiteral("Vorundix"));
    cobranderLabel->setObjectName(QStringLiteral("cobranderLabel"));
    cobranderLabel->setAlignment(Qt::AlignCenter);
    cobranderLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    setFixedColour(cobranderLabel, QPalette::WindowText, kProductText);
    setFixedBackground(cobranderLabel, kProductBox);
    QFont productFont = QApplication::font();
    productFont.setBold(true);
    cobranderLabel->setFont(productFont);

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
    lblToday->setText(todayText(clockTexts(m_ctx), QStringLiteral(" "), QStringLiteral(" - ")));
    connect(&m_ctx.clock, &ClockLabels::tick, this, [this](const ClockTexts& now) {
        lblToday->setText(todayText(now, QStringLiteral(" "), QStringLiteral(" - ")));
    });
    showDay(m_ctx.platform.today());
}

void TfrmAlert::showDay(QDate day)
{
    Calendar1->setSelectedDate(day);
    Calendar1->setCurrentPage(day.year(), day.month());
}

void TfrmAlert::showReminders(QDate day, std::vector<ReminderItem> items)
{
    showDay(day);
    ReminderView1->setItems(std::move(items));
    ReminderView1->layOut();
    hide();  // the showing below is a first showing, with its sound
    showWindow();
}

const std::vector<ReminderItem>& TfrmAlert::reminderItems() const { return ReminderView1->items(); }

void TfrmAlert::showWindow()
{
    if (m_ctx.windows->isWindowVisible(WindowKind::EventsManager))
        m_ctx.windows->hideWindow(WindowKind::EventsManager);  // not shown together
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
    m_scheduler.alertShown(ReminderView1->itemCount() >= 1);
    m_ctx.clock.viewerShown(this);
}

void TfrmAlert::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_ctx.clock.viewerHidden(this);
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

}  // namespace vorundix
