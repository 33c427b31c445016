/*
 * Builds the notification-area icon and its context menu, whose entries act through m_ctx.windows
 * and the scheduler. Every handler runs through guardedSlot or guarded, so errors are reported
 * rather than thrown out of a slot. The pending submenu is rebuilt from m_ctx.events each time the
 * menu is about to open. The tooltip shows any sync trouble. The destructor hides the icon and
 * deletes the menu.
 */
#include "app/tray_icon.h"

#include <QMenu>
#include <QSystemTrayIcon>

#include "reminders/reminder_cycle.h"
#include "reminders/reminder_scheduler.h"
#include "ui/app_context.h"
#include "ui/app_icon.h"
#include "ui/ui_support.h"

namespace vorundix {

namespace {

QString usualToolTip()
{
    return QString::fromLatin1(kApplicationTitle) +
           QStringLiteral(": Click to Open - Right Click for Menu");
}

}  // namespace

TrayIcon::TrayIcon(AppContext& ctx, ReminderScheduler& scheduler)
    : m_ctx(ctx), m_scheduler(scheduler)
{
    // The menu has no parent: setContextMenu does not take ownership of it, so the destructor
    // deletes it.
    m_trayMenu = new QMenu;
    m_trayMenu->setObjectName(QStringLiteral("PopupMenu2"));
    // Each entry gets its caption and object name, and its handler is connected through
    // guardedSlot.
    const auto item = [this](const char* name, const char* caption, auto handler) {
        QAction* action = m_trayMenu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, guardedSlot(m_ctx, handler));
    };
    item("FormShow", "Show Alert Window", [this] { m_ctx.windows->showWindow(WindowKind::Alert); });
    item("FormHide", "Hide Alert Window", [this] { m_ctx.windows->hideWindow(WindowKind::Alert); });
    m_pendingMenu = m_trayMenu->addMenu(QStringLiteral("Pending Reminders"));
    m_pendingMenu->setObjectName(QStringLiteral("PendingReminders"));
    m_pendingMenu->menuAction()->setObjectName(QStringLiteral("PendingReminders1"));
    // filled as the menu opens: nothing is scanned at start-up or while nobody looks
    connect(m_trayMenu, &QMenu::aboutToShow, this, [this] { fillPendingMenu(); });
    m_trayMenu->addSeparator();
    item("StopAndExit", "Stop and Exit Vorundix", [this] { m_ctx.windows->stopAndExit(); });

    // Parented to this object, so Qt deletes the icon along with the TrayIcon.
    m_icon = new QSystemTrayIcon(applicationIcon(), this);
    m_icon->setObjectName(QStringLiteral("TrayIconData"));
    m_icon->setToolTip(usualToolTip());
    m_icon->setContextMenu(m_trayMenu);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { onActivated(int(reason)); });
    m_icon->show();
}

void TrayIcon::showSyncTrouble(const QString& trouble)
{
    // For example, trouble "X" shows the usual words, a newline, then "X"; an empty string brings
    // back the usual words alone.
    m_icon->setToolTip(trouble.isEmpty() ? usualToolTip()
                                         : usualToolTip() + QLatin1Char('\n') + trouble);
}

TrayIcon::~TrayIcon()
{
    m_icon->hide();  // no icon is left behind in the notification area
    // Needed because the menu has no parent.
    delete m_trayMenu;
}

// The pending rows in list order, as many as a screen holds; choosing one shows it in the
// still-pending window. The rest are a click away in the Events Manager.
void TrayIcon::fillPendingMenu()
{
    constexpr int kMostListed = 20;
    m_pendingMenu->clear();
    int listed = 0;
    // Row numbers are captured as they stand when the menu is filled, and showPendingRow receives
    // that number.
    for (int row = 0; row < m_ctx.events.scanCount(); ++row) {
        const EventRow& event = m_ctx.events.row(row);
        if (!event.isPending())
            continue;
        // listed is 0 to 19 for the first twenty pending rows; the 21st adds "More..." instead and
        // ends the scan, so at most 20 rows are listed.
        if (listed++ == kMostListed) {
            QAction* more = m_pendingMenu->addAction(QStringLiteral("More..."));
            more->setObjectName(QStringLiteral("MorePending"));
            connect(more, &QAction::triggered, this, guardedSlot(m_ctx, [this] {
                        m_ctx.windows->showWindow(WindowKind::EventsManager);
                    }));
            break;
        }
        QString text = pendingMenuText(event);
        // Each '&' is doubled so that Qt shows it as text rather than as a shortcut marker.
        QAction* action =
            m_pendingMenu->addAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
        connect(action, &QAction::triggered, this,
                guardedSlot(m_ctx, [this, row] { m_scheduler.showPendingRow(row); }));
    }
    // This is measured before the separator and "Discard All" are added, since they would always
    // make the menu non-empty. Without pending rows, the whole submenu is disabled.
    const bool anyPending = !m_pendingMenu->isEmpty();
    m_pendingMenu->addSeparator();
    QAction* all = m_pendingMenu->addAction(QStringLiteral("Discard All Pending"));
    all->setObjectName(QStringLiteral("DiscardAllPending"));
    connect(all, &QAction::triggered, this, guardedSlot(m_ctx, [this] { discardAllPending(); }));
    m_pendingMenu->menuAction()->setEnabled(anyPending);
}

void TrayIcon::discardAllPending()
{
    // The default is No, so just pressing Enter discards nothing.
    if (m_ctx.platform.message(MessageIcon::Question, QStringLiteral("Confirm"),
                               QStringLiteral("Discard all pending reminders ?"),
                               MessageButtons::YesNoDefaultNo) != Answer::Yes)
        return;
    m_scheduler.discardAllPending();
    if (m_ctx.windows->isWindowVisible(WindowKind::PendingEvent))
        m_ctx.windows->hideWindow(WindowKind::PendingEvent);  // what it showed is answered
}

// A primary press shows the alert window; the secondary one opens the menu (Qt does that).
void TrayIcon::onActivated(int reason)
{
    // Only Trigger acts here; double clicks, middle clicks and context requests are ignored.
    if (reason == QSystemTrayIcon::Trigger)
        guarded(m_ctx.platform, [this] { m_ctx.windows->showWindow(WindowKind::Alert); });
}

}  // namespace vorundix
