/*
 * Owns every window and the tray icon, and makes them in stages. The events manager and the alert
 * window come first; makeTheRest adds the pending window, the tray, the manager's content and the
 * hidden windows. The five hidden windows are made together on first need. The set registers
 * itself as ctx.windows until its destructor. showWindow and hideWindow dispatch on WindowKind,
 * and each window has its own way of being shown.
 */
#include "app/window_set.h"

#include "app/calendar_files.h"
#include "app/stop_and_exit.h"
#include "app/tray_icon.h"
#include "extras/help_bridge.h"
#include "extras/help_commands.h"
#include "extras/about_window.h"
#include "extras/calendar_window.h"
#include "manager/event_edit_dialog.h"
#include "manager/events_manager_window.h"
#include "options/options_dialog.h"
#include "reminders/alert_window.h"
#include "reminders/pending_window.h"
#include "ui/app_context.h"
#include "ui/ui_support.h"
#include "yearview/year_overview_window.h"

namespace vorundix {

WindowSet::WindowSet(AppContext& ctx, ReminderScheduler& scheduler, HelpBridge& help,
                     SyncControl& sync)
    : m_ctx(ctx), m_scheduler(scheduler), m_help(help), m_sync(sync)
{
    // Other code reaches the windows through ctx.windows, which is valid only between this line
    // and the destructor.
    ctx.windows = this;
}

WindowSet::~WindowSet()
{
    // Teardown follows a fixed order: the hidden dialogs first and the events manager last; the
    // edit dialog was made with a pointer to the manager.
    m_about.reset();
    m_options.reset();
    m_yearOverview.reset();
    m_calendar.reset();
    m_eventEdit.reset();
    m_alert.reset();
    m_pending.reset();
    m_tray.reset();
    m_eventsManager.reset();
    m_ctx.windows = nullptr;
}

void WindowSet::makeEventsManager()
{
    m_eventsManager = std::make_unique<EventsManagerWindow>(m_ctx);
}

void WindowSet::makeAlert() { m_alert = std::make_unique<AlertWindow>(m_ctx, m_scheduler); }

// makeEventsManager must have run before this, because m_eventsManager is dereferenced here.
void WindowSet::makeTheRest()
{
    pending();
    tray();
    m_eventsManager->buildContent();
    makeHiddenWindows();
}

EventsManagerWindow& WindowSet::eventsManager()
{
    m_eventsManager->buildContent();
    return *m_eventsManager;
}

PendingWindow& WindowSet::pending()
{
    if (!m_pending)
        m_pending = std::make_unique<PendingWindow>(m_ctx, m_scheduler);
    return *m_pending;
}

// makeHiddenWindows sets the pointer before it is dereferenced here.
template <class Window>
Window& WindowSet::hidden(const std::unique_ptr<Window>& window)
{
    makeHiddenWindows();
    return *window;
}

EventEditDialog& WindowSet::eventEdit() { return hidden(m_eventEdit); }

OptionsDialog& WindowSet::options() { return hidden(m_options); }

YearOverviewWindow& WindowSet::yearOverview() { return hidden(m_yearOverview); }

CalendarWindow& WindowSet::calendar()
{
    hidden(m_calendar).buildContent();
    return *m_calendar;
}

AboutWindow& WindowSet::about()
{
    hidden(m_about).buildContent();
    return *m_about;
}

TrayIcon& WindowSet::tray()
{
    if (!m_tray)
        m_tray = std::make_unique<TrayIcon>(m_ctx, m_scheduler);
    return *m_tray;
}

// m_about is made last, so once it exists, all five hidden windows exist.
void WindowSet::makeHiddenWindows()
{
    if (m_about)
        return;
    m_eventEdit = std::make_unique<EventEditDialog>(m_ctx, m_eventsManager.get());
    m_calendar = std::make_unique<CalendarWindow>(m_ctx);
    m_yearOverview = std::make_unique<YearOverviewWindow>(m_ctx);
    m_options = std::make_unique<OptionsDialog>(m_ctx, m_sync);
    m_about = std::make_unique<AboutWindow>(m_ctx);
}

QWidget* WindowSet::window(WindowKind kind)
{
    // The hidden windows and the pending window are made on demand; the alert window and the
    // events manager are returned only if they already exist, and may be null.
    makeHiddenWindows();
    if (kind == WindowKind::PendingEvent)
        return &pending();
    return windowIfMade(kind);
}

QWidget* WindowSet::windowIfMade(WindowKind kind) const
{
    switch (kind) {
    case WindowKind::Alert: return m_alert.get();
    case WindowKind::EventsManager: return m_eventsManager.get();
    case WindowKind::PendingEvent: return m_pending.get();
    case WindowKind::Options: return m_options.get();
    case WindowKind::YearOverview: return m_yearOverview.get();
    case WindowKind::Calendar: return m_calendar.get();
    case WindowKind::About: return m_about.get();
    // Help has no widget; showWindow sends it to the help bridge instead.
    case WindowKind::Help: return nullptr;
    }
    return nullptr;
}

void WindowSet::showWindow(WindowKind kind)
{
    // Alert, Options, About and Help each have their own way to show. About runs exec(), which
    // returns only when the window closes.
    switch (kind) {
    case WindowKind::Alert: alert().showWindow(); return;
    case WindowKind::Options: options().showModal(); return;
    case WindowKind::About: about().exec(); return;
    case WindowKind::Help: showHelp(HelpTopic::Contents); return;
    default: break;
    }
    // Any other kind is restored from minimized, raised and activated; a null window does nothing.
    if (QWidget* w = window(kind)) {
        w->showNormal();
        w->raise();
        w->activateWindow();
    }
}

void WindowSet::hideWindow(WindowKind kind)
{
    if (kind == WindowKind::PendingEvent)
        pending().closeWindow();  // its closing steps run even when it is hidden
    else if (QWidget* w = windowIfMade(kind); w && w->isVisible())
        hideToTray(m_ctx, w);  // without a notification area nothing would lead back to it
}

// Never creates a window; one not made yet counts as hidden.
bool WindowSet::isWindowVisible(WindowKind kind) const
{
    const QWidget* w = windowIfMade(kind);
    return w && w->isVisible();
}

void WindowSet::showHelp(HelpTopic topic, int context)
{
    m_help.handleRequest(helpCommand(topic), context);
}

void WindowSet::editDescription(int row) { eventEdit().editDescription(row); }

void WindowSet::stopAndExit() { confirmStopAndExit(m_ctx); }

void WindowSet::exportCalendar() { exportCalendarFile(m_ctx); }

void WindowSet::importCalendar() { importCalendarFile(m_ctx); }

}  // namespace vorundix
