#include "app/reminder_notifications.h"

#include "platform/desktop_notifications.h"
#include "reminders/alert_window.h"
#include "reminders/pending_window.h"
#include "reminders/reminder_scheduler.h"
#include "ui/app_context.h"
#include "ui/ui_support.h"

namespace vorundix {

namespace {

constexpr int kHeadingsShown = 3;
constexpr int kSnoozeMinutes = 10;

bool isHeading(const ReminderItem& item)
{
    return item.style == kToday || item.style == kTomorrow || item.style == kDaysAhead ||
           item.style == kMissed;
}

}  // namespace

ReminderNotifications::ReminderNotifications(AppContext& ctx, DesktopNotifications& notifications,
                                             ReminderScheduler& scheduler,
                                             std::function<PendingWindow&()> pending,
                                             AlertWindow& alert)
    : m_ctx(ctx), m_notifications(notifications), m_pending(std::move(pending)), m_alert(alert)
{
    // before the window shows the event, so that it is known whether it was up already
    connect(&scheduler, &ReminderScheduler::pendingDue, this,
            [this](const QStringList& lines) { pendingDue(lines, m_pending().isVisible()); });
    connect(&scheduler, &ReminderScheduler::pendingEnded, this, [this] {
        if (m_aboutPending)
            m_notifications.withdraw();
        m_aboutPending = false;
        m_shownLines.clear();
    });
    connect(&notifications, &DesktopNotifications::actionInvoked, this,
            [this](const QString& key) { guarded(m_ctx.platform, [&] { actionInvoked(key); }); });
}

void ReminderNotifications::remindersShown(const std::vector<ReminderItem>& items)
{
    if (!m_ctx.settings.showNotifications)
        return;
    int count = 0;
    QStringList headings;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!isHeading(items[i]))
            continue;
        ++count;
        if (headings.size() < kHeadingsShown)
            headings << QString::fromStdString(items[i].text).trimmed() + QLatin1Char(' ') +
                            QString::fromStdString(i + 2 < items.size() ? items[i + 2].text : "");
    }
    if (count == 0)
        return;
    const QString number =
        count == 1 ? QStringLiteral("1 reminder") : QStringLiteral("%1 reminders").arg(count);
    m_aboutPending = false;
    m_notifications.show(QString::fromLatin1(kApplicationTitle),
                         number + QLatin1Char('\n') + headings.join(QLatin1Char('\n')), {});
}

void ReminderNotifications::pendingDue(const QStringList& lines, bool windowWasUp)
{
    if (!m_ctx.settings.showNotifications || (windowWasUp && lines == m_shownLines))
        return;  // the window refilled with the same event: nothing new to say
    m_shownLines = lines;
    m_aboutPending = true;
    m_notifications.show(QStringLiteral("Still Pending"), lines.join(QLatin1Char('\n')),
                         {{QStringLiteral("discard"), QStringLiteral("Discard Reminder")},
                          {QStringLiteral("later"), QStringLiteral("Remind me Later")},
                          {QStringLiteral("snooze"), QStringLiteral("In 10 minutes")}});
}

// What the window's own buttons do; a click on the notification brings its window forward.
void ReminderNotifications::actionInvoked(const QString& key)
{
    if (!m_aboutPending) {
        if (key == QLatin1String("default"))
            m_alert.showWindow();
        return;
    }
    PendingWindow& pending = m_pending();
    if (key == QLatin1String("discard"))
        pending.discard();
    else if (key == QLatin1String("later"))
        pending.remindLater();
    else if (key == QLatin1String("snooze"))
        pending.snooze(kSnoozeMinutes);
    else if (key == QLatin1String("default") && pending.isVisible()) {
        pending.raise();
        pending.activateWindow();
    }
}

}  // namespace vorundix
