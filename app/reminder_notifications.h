#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

#include "platform/desktop_notifications.h"
#include "reminders/reminder_items.h"

namespace vorundix {

struct AppContext;
class ReminderScheduler;
class AlertWindow;
class PendingWindow;

// The reminders as desktop notifications too: the day's reminders at start-up and each new day,
// and every still-pending event with the window's own answers as actions, for as long as its
// window is up. The two are separate notifications, so that one never takes the other's place.
// Off with the Options switch.
class ReminderNotifications : public QObject {
    Q_OBJECT
public:
    ReminderNotifications(AppContext& ctx, const QDBusConnection& bus, ReminderScheduler& scheduler,
                          std::function<PendingWindow&()> pending, AlertWindow& alert);

    // The day's reminders, when the alert window lists some.
    void remindersShown(const std::vector<ReminderItem>& items);

private:
    void pendingDue(const QStringList& lines, bool windowWasUp);
    void pendingAnswered(const QString& key);
    void summaryClicked(const QString& key);

    AppContext& m_ctx;
    DesktopNotifications m_summary;
    DesktopNotifications m_pendingEvent;
    std::function<PendingWindow&()> m_pending;  // the window, made when first asked for
    AlertWindow& m_alert;
    QStringList m_shownLines;  // of the still-pending notification
};

}  // namespace vorundix
