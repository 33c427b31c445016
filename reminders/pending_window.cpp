/*
 * Runs the " Still Pending ..." window: a read-only text of a row's lines, a Discard and a Remind
 * Later button, and a snooze menu on a right-click of Remind Later. Buttons and menu pass the
 * answer to the scheduler first, then close through closeWindow. Every way out, including the
 * close box, runs onClosed, which tells the scheduler and clears the text. A program-driven
 * showing hides the alert window and tells the scheduler through onShown.
 */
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
const QColor kPendingText(128, 0, 0);   // maroon
const QColor kPendingBackground(255, 255, 193);
}  // namespace

PendingWindow::PendingWindow(AppContext& ctx, ReminderScheduler& scheduler)
    : m_ctx(ctx), m_scheduler(scheduler)
{
    // A tool window kept on top, with only a title and a close box.
    initWindow(this, "frmPendingEvent", QStringLiteral(" Still Pending ..."),
               Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);

    m_pendingText = new QPlainTextEdit;
    nameControl(m_pendingText, "PendingMemo", QStringLiteral("Pending event"));
    m_pendingText->setReadOnly(true);
    m_pendingText->setFocusPolicy(Qt::ClickFocus);  // Tab passes it by
    m_pendingText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pendingText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setFixedColour(m_pendingText, QPalette::Text, kPendingText);
    setFixedBackground(m_pendingText, kPendingBackground);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(12);
    m_pendingText->setFont(arial);
    // The text's 113 pixels, the buttons' 25 and their 4 + 4 margins fill the 146-pixel client
    // height.
    m_pendingText->setFixedHeight(113);

    m_discardButton = makeButton("btnDiscard", QStringLiteral("Discard Reminder"), QString());
    m_remindLaterButton =
        makeButton("btnRemindLater", QStringLiteral("Remind me Later"), QString());
    for (QPushButton* b : {m_discardButton, m_remindLaterButton})
        b->setFixedSize(120, 25);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 4);
    buttons->addWidget(m_discardButton);
    // The stretch pushes the two 120-pixel buttons to opposite edges.
    buttons->addStretch();
    buttons->addWidget(m_remindLaterButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pendingText);
    layout->addLayout(buttons);
    setFixedSize(kClientSize);
    centreOnScreen(this);

    connect(m_discardButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { discard(); }));
    connect(m_remindLaterButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { remindLater(); }));
    buildSnoozeMenu();
}

void PendingWindow::buildSnoozeMenu()
{
    m_snoozeMenu = new QMenu(this);
    m_snoozeMenu->setObjectName(QStringLiteral("SnoozeMenu"));
    // The init-capture copies each choice's minutes into its own lambda, since a structured
    // binding cannot be captured by name before C++20.
    for (const auto& [minutes, caption] : kSnoozeChoices) {
        QAction* action = m_snoozeMenu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QStringLiteral("Snooze%1").arg(minutes));
        connect(action, &QAction::triggered, this,
                guardedSlot(m_ctx, [this, minutes = minutes] { snooze(minutes); }));
    }
    // A left click on Remind Later still answers Later; only a right-click opens the snooze
    // choices.
    m_remindLaterButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        m_remindLaterButton, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { m_snoozeMenu->popup(m_remindLaterButton->mapToGlobal(at)); });
}

void PendingWindow::showPending(const QStringList& lines)
{
    m_pendingText->setPlainText(lines.join(QLatin1Char('\n')));
    // raise brings the window to the front even when it was already up and only its text changed.
    if (!isVisible())
        show();
    raise();
}

void PendingWindow::clear() { m_pendingText->clear(); }

void PendingWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore, and are not reported as a
    // new showing.
    if (!event->spontaneous())
        guarded(m_ctx.platform, [this] { onShown(); });
}

void PendingWindow::onShown()
{
    // The alert window is hidden while this one comes up.
    m_ctx.windows->hideWindow(WindowKind::Alert);
    m_scheduler.pendingShown();
}

void PendingWindow::discard() { answer(PendingAnswer::Discard); }

void PendingWindow::remindLater() { answer(PendingAnswer::Later); }

void PendingWindow::snooze(int minutes)
{
    // Minutes become milliseconds: a 5-minute choice gives 300000.
    m_scheduler.snoozePending(uint32_t(minutes) * 60000u);  // a failed save leaves it open
    closeWindow();
}

void PendingWindow::answer(PendingAnswer pendingAnswer)
{
    m_scheduler.answerPending(pendingAnswer);  // a failed save leaves the window open
    closeWindow();
}

void PendingWindow::closeWindow()
{
    // onClosed runs before hide so that the scheduler hears of the closing and the text is
    // cleared.
    onClosed();
    hide();
}

void PendingWindow::closeEvent(QCloseEvent* event)
{
    onClosed();
    event->accept();  // hides; the window lives on
}

void PendingWindow::onClosed()
{
    m_scheduler.pendingClosed();
    m_pendingText->clear();
}

}  // namespace vorundix
