#pragma once

#include <QObject>

class QMenu;
class QSystemTrayIcon;

namespace vorundix {

struct AppContext;
class ReminderScheduler;

// The icon in the notification area and its menu `PopupMenu2`, with every pending event within
// reach; removed when the run ends.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(AppContext& ctx, ReminderScheduler& scheduler);
    ~TrayIcon() override;

    QSystemTrayIcon& icon() const { return *trayIcon; }
    QMenu& menu() const { return *PopupMenu2; }

private:
    void WMTrayIcon(int reason);
    void fillPendingMenu();
    void discardAllPending();

    AppContext& m_ctx;
    ReminderScheduler& m_scheduler;
    QMenu* m_pendingMenu = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QSystemTrayIcon* trayIcon = nullptr;
};

}  // namespace vorundix
