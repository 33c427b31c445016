#pragma once

#include <QObject>

class QMenu;
class QSystemTrayIcon;

namespace vorundix {

struct AppContext;
class ReminderScheduler;

// The icon in the notification area and its menu `m_trayMenu`, with every pending event within
// reach; removed when the run ends.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(AppContext& ctx, ReminderScheduler& scheduler);
    ~TrayIcon() override;

    QSystemTrayIcon& icon() const { return *m_icon; }
    QMenu& menu() const { return *m_trayMenu; }
    // Says under the icon's usual words since when the list is not in step; empty for none.
    void showSyncTrouble(const QString& trouble);

private:
    void onActivated(int reason);
    void fillPendingMenu();
    void discardAllPending();

    AppContext& m_ctx;
    ReminderScheduler& m_scheduler;
    QMenu* m_pendingMenu = nullptr;
    QMenu* m_trayMenu = nullptr;
    QSystemTrayIcon* m_icon = nullptr;
};

}  // namespace vorundix
