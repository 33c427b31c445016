#include "app/tray_icon.h"

#include <QMenu>
#include <QSystemTrayIcon>

#include "ui/app_context.h"
#include "ui/app_icon.h"
#include "ui/ui_support.h"

namespace vorundix {

TrayIcon::TrayIcon(AppContext& ctx) : m_ctx(ctx)
{
    PopupMenu2 = new QMenu;
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    const auto item = [this](const char* name, const char* caption, auto handler) {
        QAction* action = PopupMenu2->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, guardedSlot(m_ctx, handler));
    };
    item("FormShow", "Show Alert Window", [this] { m_ctx.windows->showWindow(WindowKind::Alert); });
    item("FormHide", "Hide Alert Window", [this] { m_ctx.windows->hideWindow(WindowKind::Alert); });
    item("StopAndExit", "Stop and Exit Vorundix", [this] { m_ctx.windows->stopAndExit(); });

    trayIcon = new QSystemTrayIcon(applicationIcon(), this);
    trayIcon->setObjectName(QStringLiteral("TrayIconData"));
    trayIcon->setToolTip(QString::fromLatin1(kApplicationTitle) +
                         QStringLiteral(": Click to Open - Right Click for Menu"));
    trayIcon->setContextMenu(PopupMenu2);
    connect(trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { WMTrayIcon(int(reason)); });
    trayIcon->show();
}

TrayIcon::~TrayIcon()
{
    trayIcon->hide();  // no icon is left behind in the notification area
    delete PopupMenu2;
}

// A primary press shows the alert window; the secondary one opens the menu (Qt does that).
void TrayIcon::WMTrayIcon(int reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        guarded(m_ctx.platform, [this] { m_ctx.windows->showWindow(WindowKind::Alert); });
}

}  // namespace vorundix
