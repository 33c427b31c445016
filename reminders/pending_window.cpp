#include "reminders/pending_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app_context.h"
#include "ui/app_icon.h"
#include "ui/ui_support.h"
#include "events/event_row.h"
#include "reminders/reminder_scheduler.h"
#include "widgets/readable_colour.h"

namespace vorundix {

namespace {
constexpr QSize kClientSize(331, 146);  // the window's fixed client area
const QColor kPendingText(128, 0, 0);  // maroon
const QColor kPendingBackground(255, 255, 193);
}  // namespace

TfrmPendingEvent::TfrmPendingEvent(AppContext& ctx, ReminderScheduler& scheduler)
    : m_ctx(ctx), m_scheduler(scheduler)
{
    initWindow(this, "frmPendingEvent", QStringLiteral(" Still Pending ..."),
               Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);

    PendingMemo = new QPlainTextEdit;
    nameControl(PendingMemo, "PendingMemo", QStringLiteral("Pending event"));
    PendingMemo->setReadOnly(true);
    PendingMemo->setFocusPolicy(Qt::ClickFocus);  // Tab passes it by
    PendingMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PendingMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setFixedColour(PendingMemo, QPalette::Text, kPendingText);
    setFixedBackground(PendingMemo, kPendingBackground);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(12);
    PendingMemo->setFont(arial);
    PendingMemo->setFixedHeight(113);

    btnDiscard = makeButton("btnDiscard", QStringLiteral("Discard Reminder"), QString());
    btnRemindLater = makeButton("btnRemindLater", QStringLiteral("Remind me Later"), QString());
    for (QPushButton* b : {btnDiscard, btnRemindLater})
        b->setFixedSize(120, 25);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 4);
    buttons->addWidget(btnDiscard);
    buttons->addStretch();
    buttons->addWidget(btnRemindLater);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PendingMemo);
    layout->addLayout(buttons);
    setFixedSize(kClientSize);
    centreOnScreen(this);

    connect(btnDiscard, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { btnDiscardClick(); }));
    connect(btnRemindLater, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { btnRemindLaterClick(); }));
    buildSnoozeMenu();
}

void TfrmPendingEvent::buildSnoozeMenu()
{
    SnoozeMenu = new QMenu(this);
    SnoozeMenu->setObjectName(QStringLiteral("SnoozeMenu"));
    const std::pair<int, const char*> choices[] = {
        {5, "In 5 minutes"}, {15, "In 15 minutes"}, {30, "In 30 minutes"}, {60, "In 1 hour"}};
    for (const auto& [minutes, caption] : choices) {
        QAction* action = SnoozeMenu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QStringLiteral("Snooze%1").arg(minutes));
        connect(action, &QAction::triggered, this,
                guardedSlot(m_ctx, [this, minutes = minutes] { snoozeClick(minutes); }));
    }
    btnRemindLater->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btnRemindLater, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        SnoozeMenu->popup(btnRemindLater->mapToGlobal(at));
    });
}

void TfrmPendingEvent::showPending(const QStringList& lines)
{
    PendingMemo->setPlainText(lines.join(QLatin1Char('\n')));
    if (!isVisible())
        show();
    raise();
}

void TfrmPendingEvent::clear() { PendingMemo->clear(); }

void TfrmPendingEvent::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        guarded(m_ctx.platform, [this] { FormShow(); });
}

void TfrmPendingEvent::FormShow()
{
    m_ctx.windows->hideWindow(WindowKind::Alert);
    m_scheduler.pendingShown();
}

void TfrmPendingEvent::btnDiscardClick() { answer(kNotPending); }

void TfrmPendingEvent::btnRemindLaterClick() { answer(kPending); }

void TfrmPendingEvent::snoozeClick(int minutes)
{
    m_scheduler.snoozePending(uint32_t(minutes) * 60000u);  // a failed save leaves it open
    closeWindow();
}

void TfrmPendingEvent::answer(const char* flag)
{
    m_scheduler.answerPending(flag);  // a failed save leaves the window open
    closeWindow();
}

void TfrmPendingEvent::closeWindow()
{
    FormClose();
    hide();
}

void TfrmPendingEvent::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();  // hides; the window lives on
}

void TfrmPendingEvent::FormClose()
{
    m_scheduler.pendingClosed();
    PendingMemo->clear();
}

}  // namespace vorundix
