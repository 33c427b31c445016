#include "app/application_windows.h"

#include <QWidget>

#include "app/calendar_files.h"
#include "app/stop_and_exit.h"
#include "app/window_set.h"
#include "extras/about_window.h"
#include "extras/help_bridge.h"
#include "extras/help_commands.h"
#include "manager/event_edit_dialog.h"
#include "options/options_dialog.h"
#include "reminders/alert_window.h"
#include "reminders/pending_window.h"
#include "ui/app_context.h"
#include "ui/ui_support.h"

namespace vorundix {

ApplicationWindows::ApplicationWindows(AppContext& ctx, WindowSet& windows, HelpBridge& help)
    : m_ctx(ctx), m_windows(windows), m_help(help)
{
    ctx.windows = this;
}

ApplicationWindows::~ApplicationWindows() { m_ctx.windows = nullptr; }

void ApplicationWindows::showWindow(WindowKind kind)
{
    switch (kind) {
    case WindowKind::Alert: m_windows.alert().showWindow(); return;
    case WindowKind::Options: m_windows.options().showModal(); return;
    case WindowKind::About: m_windows.about().exec(); return;
    case WindowKind::Help: showHelp(HelpTopic::Contents); return;
    default: break;
    }
    if (QWidget* w = m_windows.window(kind)) {
        w->showNormal();
        w->raise();
        w->activateWindow();
    }
}

void ApplicationWindows::hideWindow(WindowKind kind)
{
    if (kind == WindowKind::PendingEvent)
        m_windows.pending().closeWindow();  // its closing steps run even when it is hidden
    else if (QWidget* w = m_windows.windowIfMade(kind); w && w->isVisible())
        hideToTray(m_ctx, w);  // without a notification area nothing would lead back to it
}

bool ApplicationWindows::isWindowVisible(WindowKind kind) const
{
    const QWidget* w = m_windows.windowIfMade(kind);
    return w && w->isVisible();
}

void ApplicationWindows::showHelp(HelpTopic topic, int context)
{
    m_help.handleRequest(helpCommand(topic), context);
}

void ApplicationWindows::editDescription(int row) { m_windows.eventEdit().editDescription(row); }

void ApplicationWindows::stopAndExit() { confirmStopAndExit(m_ctx); }

void ApplicationWindows::exportCalendar() { exportCalendarFile(m_ctx); }

void ApplicationWindows::importCalendar() { importCalendarFile(m_ctx); }

}  // namespace vorundix
