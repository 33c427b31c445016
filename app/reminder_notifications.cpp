/*
 * Shows the reminders as two separate desktop notifications, a summary of the day's headings and a
 * resident one for the event still pending, and sends their actions back to the windows. The
 * constructor connects the scheduler's pendingDue and pendingEnded signals, and the actionInvoked
 * signal of both notifications; each action handler runs inside guarded, so an exception is
 * reported through the platform and does not escape the slot. m_shownLines keeps the text last
 * announced for the pending event; pendingEnded clears it. The pending window is reached through
 * m_pending on each use.
 */
#include "app/reminder_notifications.h"

#include <algorithm>

#include "reminders/alert_window.h"
#include "reminders/pending_window.h"
#include "reminders/reminder_scheduler.h"
#include "ui/app_context.h"
#include "ui/ui_support.h"

namespace vorundix {

namespace {

// Only the first three headings are quoted in the summary, though the count covers all of them.
constexpr int kHeadingsShown = 3;
// Action keys; "default" is the key the notification server sends for a click on the
// notification's body.
const QString kClick = QStringLiteral("default");
const QString kDiscard = QStringLiteral("discard");
const QString kLater = QStringLiteral("later");
// A snooze key is this prefix plus its minutes, for example "snooze15", and pendingAnswered reads
// the number back.
const QString kSnoozePrefix = QStringLiteral("snooze");

// Day headings (today, tomorrow, days ahead, missed) are counted; every other row is left out.
bool isHeading(const ReminderItem& item)
{
    return item.style == kToday || item.style == kTomorrow || item.style == kDaysAhead ||
           item.style == kMissed;
}

// The window's two buttons and its snooze menu.
DesktopNotifications::Actions pendingActions()
{
    // Discard and later come first, then one action per entry of kSnoozeChoices, in that table's
    // order.
    DesktopNotifications::Actions actions{{kDiscard, QStringLiteral("Discard Reminder")},
                                          {kLater, QStringLiteral("Remind me Later")}};
    for (const auto& [minutes, caption] : kSnoozeChoices)
        actions.emplace_back(kSnoozePrefix + QString::number(minutes),
                             QString::fromLatin1(caption));
    return actions;
}

}  // namespace

ReminderNotifications::ReminderNotifications(AppContext& ctx, const QDBusConnection& bus,
                                             ReminderScheduler& scheduler,
                                             std::function<PendingWindow&()> pending,
                                             AlertWindow& alert)
    : m_ctx(ctx), m_summary(bus), m_pendingEvent(bus), m_pending(std::move(pending)), m_alert(alert)
{
    // before the window shows the event, so that it is known whether it was up already
    connect(&scheduler, &ReminderScheduler::pendingDue, this,
            [this](const QStringList& lines) { pendingDue(lines, m_pending().isVisible()); });
    connect(&scheduler, &ReminderScheduler::pendingEnded, this, [this] {
        m_pendingEvent.withdraw();
        m_shownLines.clear();
    });
    connect(&m_summary, &DesktopNotifications::actionInvoked, this,
            [this](const QString& key) { guarded(m_ctx.platform, [&] { summaryClicked(key); }); });
    connect(&m_pendingEvent, &DesktopNotifications::actionInvoked, this,
            [this](const QString& key) { guarded(m_ctx.platform, [&] { pendingAnswered(key); }); });
}

void ReminderNotifications::remindersShown(const std::vector<ReminderItem>& items)
{
    if (!m_ctx.settings.showNotifications)
        return;
    int count = 0;
    QStringList headings;
    // Each heading line is its trimmed text, a space, then the text of the row two places after
    // it, or nothing when the list ends first. For example, a heading at index 3 of 4 items gets
    // an empty tail.
    for (size_t i = 0; i < items.size(); ++i) {
        if (!isHeading(items[i]))
            continue;
        ++count;
        if (headings.size() < kHeadingsShown)
            headings << QString::fromStdString(items[i].text).trimmed() + QLatin1Char(' ') +
                            QString::fromStdString(i + 2 < items.size() ? items[i + 2].text : "");
    }
    // Without any heading there is nothing to announce, so no summary appears.
    if (count == 0)
        return;
    // For example, 5 headings give "5 reminders" followed by the first three heading lines.
    const QString number =
        count == 1 ? QStringLiteral("1 reminder") : QStringLiteral("%1 reminders").arg(count);
    // The summary is given no actions.
    m_summary.show(QString::fromLatin1(kApplicationTitle),
                   number + QLatin1Char('\n') + headings.join(QLatin1Char('\n')), {});
}

// Most servers take a notification away after some seconds; this one stays with its window.
void ReminderNotifications::pendingDue(const QStringList& lines, bool windowWasUp)
{
    // windowWasUp is read before the window shows the event, so a hidden window showing the same
    // lines again is still announced.
    if (!m_ctx.settings.showNotifications || (windowWasUp && lines == m_shownLines))
        return;  // the window refilled with the same event: nothing new to say
    m_shownLines = lines;
    m_pendingEvent.show(QStringLiteral("Still Pending"), lines.join(QLatin1Char('\n')),
                        pendingActions(), DesktopNotifications::Lasting::Resident);
}

void ReminderNotifications::summaryClicked(const QString& key)
{
    if (key == kClick)
        m_alert.showWindow();
}

// What the window's own buttons do; a click on the notification brings its window forward.
void ReminderNotifications::pendingAnswered(const QString& key)
{
    PendingWindow& pending = m_pending();
    // A minimized window is restored first, since raising alone leaves it minimized.
    if (key == kClick) {
        if (pending.isMinimized())
            pending.showNormal();
        pending.raise();
        pending.activateWindow();
    } else if (key == kDiscard) {
        pending.discard();
    } else if (key == kLater) {
        pending.remindLater();
    } else if (key.startsWith(kSnoozePrefix)) {
        // "snooze15" gives 15. Only minutes listed in kSnoozeChoices reach snooze, so any other
        // number does nothing.
        const int minutes = key.mid(kSnoozePrefix.size()).toInt();
        if (std::any_of(kSnoozeChoices.begin(), kSnoozeChoices.end(),
                        [minutes](const SnoozeChoice& c) { return c.minutes == minutes; }))
            pending.snooze(minutes);
    }
}

}  // namespace vorundix
