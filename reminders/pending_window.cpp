#include "reminders/pending_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/app_icon.h"
#include "app/ui_support.h"
#include "reminders/alert_window.h"
#include "reminders/pending_cycle.h"

namespace vorundix {

TfrmPendingEvent::TfrmPendingEvent(AppContext& ctx) : m_ctx(ctx)
{
    ctx.frmPendingEvent = this;
    initWindow(this, "frmPendingEvent", QStringLiteral(" Still Pending ..."),
               Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);

    PendingMemo = new QPlainTextEdit;
    nameControl(PendingMemo, "PendingMemo", QStringLiteral("Pending event"));
    PendingMemo->setReadOnly(true);
    PendingMemo->setFocusPolicy(Qt::ClickFocus);  // Tab passes it by
    PendingMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PendingMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    PendingMemo->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { color: maroon; background: rgb(255, 255, 193); font-family: Arial; "
        "font-size: 12px; }"));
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
    setFixedSize(331, 146);
    centreOnScreen(this);

    connect(btnDiscard, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { btnDiscardClick(); }));
    connect(btnRemindLater, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { btnRemindLaterClick(); }));
}

void TfrmPendingEvent::setMemoLines(const QStringList& lines)
{
    PendingMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmPendingEvent::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        guarded(m_ctx.platform, [this] { FormShow(); });
}

void TfrmPendingEvent::FormShow()
{
    m_ctx.frmAlert->hide();
    TimerList::TimerEvent& display = *m_ctx.frmAlert->TimerEvent3;
    display.setPeriod(displayPeriod(m_ctx.settings.PendingDuration,
                                    m_ctx.settings.CheckInterval, display.period()));
    display.setEnabled(true);
    m_ctx.platform.playWave(m_ctx.settings.AttentionSound);
}

void TfrmPendingEvent::btnDiscardClick() { answer("N"); }

void TfrmPendingEvent::btnRemindLaterClick() { answer("Y"); }

void TfrmPendingEvent::answer(const char* flag)
{
    m_ctx.frmAlert->TimerEvent3->setEnabled(false);
    // The list may have been reloaded since the window was filled; never write past it.
    const int row = m_ctx.run.PendingRow;
    if (row >= 0 && row < m_ctx.events.scanCount())
        m_ctx.events.SetPendingFlag(row, flag);
    m_ctx.eventsFile.SaveEventsFile();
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
    m_ctx.run.CheckStartTick = m_ctx.platform.ticks();
    PendingMemo->clear();
}

}  // namespace vorundix
