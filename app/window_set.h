#pragma once

#include <QtGlobal>

#include <memory>

#include "ui/window_requests.h"

class QWidget;

namespace vorundix {

struct AppContext;
class HelpBridge;
class ReminderScheduler;
class SyncControl;
class EventsManagerWindow;
class EventEditDialog;
class PendingWindow;
class AlertWindow;
class OptionsDialog;
class YearOverviewWindow;
class CalendarWindow;
class AboutWindow;
class TrayIcon;

// Every window of the program and the tray icon: the first two made by the start in its order,
// the rest when first asked for, so that they do not hold up the first screen. Destroyed in
// reverse order of the start's, the tray icon with the Events Manager last. It answers what one
// window asks of another, installed as the context's window requests for as long as it lives.
class WindowSet final : public WindowRequests {
public:
    WindowSet(AppContext& ctx, ReminderScheduler& scheduler, HelpBridge& help, SyncControl& sync);
    ~WindowSet() override;
    Q_DISABLE_COPY_MOVE(WindowSet)

    void showWindow(WindowKind kind) override;
    void hideWindow(WindowKind kind) override;
    bool isWindowVisible(WindowKind kind) const override;
    void showHelp(HelpTopic topic, int context = 0) override;
    void editDescription(int row) override;
    void stopAndExit() override;
    void exportCalendar() override;
    void importCalendar() override;

    // The hidden main window, its controls still to come.
    void makeEventsManager();
    // The alert window; the events are loaded by now.
    void makeAlert();
    // The windows that start hidden, with the still-pending window and the tray icon.
    void makeTheRest();

    // The Events Manager with its controls.
    EventsManagerWindow& eventsManager();
    AlertWindow& alert() { return *m_alert; }
    PendingWindow& pending();
    // One not yet made is empty and hidden, as it would be at that point.
    PendingWindow* pendingIfMade() const { return m_pending.get(); }
    EventEditDialog& eventEdit();
    OptionsDialog& options();
    YearOverviewWindow& yearOverview();
    // The calendar and About windows with their content, otherwise made at their first showing.
    CalendarWindow& calendar();
    AboutWindow& about();
    TrayIcon& tray();

    // The window of a kind, made if need be; none for the help.
    QWidget* window(WindowKind kind);
    // The window of a kind if it has been made; nothing is made.
    QWidget* windowIfMade(WindowKind kind) const;

private:
    void makeHiddenWindows();
    // One of the windows that start hidden, made with the others if need be.
    template <class Window>
    Window& hidden(const std::unique_ptr<Window>& window);

    AppContext& m_ctx;
    ReminderScheduler& m_scheduler;
    HelpBridge& m_help;
    SyncControl& m_sync;
    std::unique_ptr<EventsManagerWindow> m_eventsManager;
    std::unique_ptr<TrayIcon> m_tray;
    std::unique_ptr<PendingWindow> m_pending;
    std::unique_ptr<AlertWindow> m_alert;
    std::unique_ptr<EventEditDialog> m_eventEdit;
    std::unique_ptr<CalendarWindow> m_calendar;
    std::unique_ptr<YearOverviewWindow> m_yearOverview;
    std::unique_ptr<OptionsDialog> m_options;
    std::unique_ptr<AboutWindow> m_about;
};

}  // namespace vorundix
