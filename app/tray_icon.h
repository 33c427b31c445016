#pragma once

#include <QObject>

class QMenu;
class QSystemTrayIcon;

namespace vorundix {

struct AppContext;

// The icon in the notification area and its menu `PopupMenu2`; removed when the run ends.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(AppContext& ctx);
    ~TrayIcon() override;

    QSystemTrayIcon& icon() const { return *trayIcon; }
    QMenu& menu() const { return *PopupMenu2; }

private:
    void WMTrayIcon(int reason);

    AppContext& m_ctx;
    QMenu* PopupMenu2 = nullptr;
    QSystemTrayIcon* trayIcon = nullptr;
};

}  // namespace vorundix
