#include "app/application_windows.h"

#include "app/stop_and_exit.h"
#include "app/tray_icon.h"
#include "extras/about_window.h"
#include "extras/calendar_window.h"
#include "extras/help_bridge.h"
#include "manager/event_edit_dialog.h"
#include "manager/events_manager_window.h"
#include "options/options_window.h"
#include "reminders/alert_window.h"
#include "reminders/pending_window.h"
#include "reminders/reminder_cycle.h"
#include "yearview/planner_window.h"

namespace vorundix {

ApplicationWindows::ApplicationWindows(AppContext& ctx) : m_ctx(ctx)
{
    ctx.windows = this;
    m_helpBridge = std::make_unique<THelpBridge>(ctx);
    m_cycle = std::make_unique<ReminderCycle>(ctx.platform, ctx.platform.today());
    // The Events Manager loads the events and brings up the tray icon; the still-pending
    // window must exist before the alert window, whose creation computes the reminders and
    // empties its text.
    m_form1 = std::make_unique<TForm1>(ctx);
    m_tray = std::make_unique<TrayIcon>(ctx);
    m_pendingEvent = std::make_unique<TfrmPendingEvent>(ctx, *m_cycle);
    m_alert = std::make_unique<TfrmAlert>(ctx, *m_cycle);
    m_eventEdit = std::make_unique<TfrmEventEdit>(ctx, m_form1.get());
    m_calendar = std::make_unique<TfrmCalendar>(ctx);
    m_planner = std::make_unique<TfrmPlanner>(ctx);
    m_config = std::make_unique<TfrmConfig>(ctx);
    m_about = std::make_unique<TfrmAbout>(ctx);
}

// Windows go in reverse order of creation, the tray icon with the Events Manager last.
ApplicationWindows::~ApplicationWindows()
{
    m_about.reset();
    m_config.reset();
    m_planner.reset();
    m_calendar.reset();
    m_eventEdit.reset();
    m_alert.reset();
    m_pendingEvent.reset();
    m_tray.reset();
    m_form1.reset();
    m_cycle.reset();
    m_helpBridge.reset();
    m_ctx.windows = nullptr;
}

QWidget* ApplicationWindows::widget(WindowKind kind) const
{
    switch (kind) {
    case WindowKind::Alert:
        return m_alert.get();
    case WindowKind::EventsManager:
        return m_form1.get();
    case WindowKind::PendingEvent:
        return m_pendingEvent.get();
    case WindowKind::Options:
        return m_config.get();
    case WindowKind::YearOverview:
        return m_planner.get();
    case WindowKind::Calendar:
        return m_calendar.get();
    case WindowKind::About:
        return m_about.get();
    default:
        return nullptr;
    }
}

void ApplicationWindows::showWindow(WindowKind kind)
{
    switch (kind) {
    case WindowKind::Alert:
        m_alert->showWindow();
        return;
    case WindowKind::Options:
        m_config->showModal();
        return;
    case WindowKind::About:
        m_about->exec();
        return;
    case WindowKind::Help:
        help(HELP_CONTENTS, 0);
        return;
    default:
        break;
    }
    if (QWidget* w = widget(kind)) {
        w->showNormal();
        w->raise();
        w->activateWindow();
    }
}

void ApplicationWindows::hideWindow(WindowKind kind)
{
    if (kind == WindowKind::PendingEvent)
        m_pendingEvent->closeWindow();
    else if (QWidget* w = widget(kind))
        w->hide();
}

bool ApplicationWindows::isWindowVisible(WindowKind kind) const
{
    const QWidget* w = widget(kind);
    return w && w->isVisible();
}

void ApplicationWindows::help(uint16_t command, int32_t data)
{
    bool callHelp = true;
    m_helpBridge->ApplicationHelp(command, data, callHelp);
}

void ApplicationWindows::editDescription(int row) { m_eventEdit->editDescription(row); }

void ApplicationWindows::showPendingEvent(const QStringList& lines)
{
    m_pendingEvent->setMemoLines(lines);
    if (!m_pendingEvent->isVisible())
        m_pendingEvent->show();
    m_pendingEvent->raise();
}

void ApplicationWindows::clearPendingEvent() { m_pendingEvent->setMemoLines({}); }

void ApplicationWindows::stopAndExit() { StopAndExit(m_ctx); }

}  // namespace vorundix
