#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

#include "reminders/reminder_items.h"

namespace vorundix {

struct AppContext;
class DesktopNotifications;
class ReminderScheduler;
class AlertWindow;
class PendingWindow;

// The reminders as desktop notifications too: the day's reminders at start-up, and every
// still-pending event with the window's own answers as actions. Off with the Options switch.
class ReminderNotifications : public QObject {
    Q_OBJECT
public:
    ReminderNotifications(AppContext& ctx, DesktopNotifications& notifications,
                          ReminderScheduler& scheduler, std::function<PendingWindow&()> pending,
                          AlertWindow& alert);

    // The day's reminders, when the alert window lists some.
    void remindersShown(const std::vector<ReminderItem>& items);

private:
    void pendingDue(const QStringList& lines, bool windowWasUp);
    void actionInvoked(const QString& key);

    AppContext& m_ctx;
    DesktopNotifications& m_notifications;
    std::function<PendingWindow&()> m_pending;  // the window, made when first asked for
    AlertWindow& m_alert;
    QStringList m_shownLines;  // of the still-pending notification
    bool m_aboutPending = false;
};

}  // namespace vorundix
