#pragma once

#include <memory>

#include "ui/app_context.h"
#include "ui/window_requests.h"

namespace vorundix {

class ReminderScheduler;
class EventsManagerWindow;
class EventEditDialog;
class PendingWindow;
class AlertWindow;
class OptionsDialog;
class YearOverviewWindow;
class CalendarWindow;
class AboutWindow;
class HelpBridge;
class TrayIcon;
class DesktopNotifications;
class ReminderNotifications;
class EventsFileWatch;
class CommandServer;

// Start-up, and every window of the program: created once in the order start-up needs and
// destroyed in reverse when the run ends; the one place that knows them all, lets them reach
// each other and connects the scheduler to them.
class ApplicationWindows : public WindowRequests {
public:
    explicit ApplicationWindows(AppContext& ctx);
    ~ApplicationWindows() override;

    void showWindow(WindowKind kind) override;
    void hideWindow(WindowKind kind) override;
    bool isWindowVisible(WindowKind kind) const override;
    void showHelp(HelpTopic topic, int context = 0) override;
    void editDescription(int row) override;
    void stopAndExit() override;
    void exportCalendar() override;
    void importCalendar() override;

    // The first screen has been painted, and what waits for it is there.
    bool startCompleted() const { return m_startCompleted; }

    // Commands from a terminal come in through a socket beside the lock in `lockFolder`.
    void acceptCommands(const QString& lockFolder);

    ReminderScheduler& scheduler() const { return *m_scheduler; }
    EventsManagerWindow& form1() const;
    PendingWindow& pendingEvent() const;
    AlertWindow& alert() const { return *m_alert; }
    EventEditDialog& eventEdit() const { createHiddenWindows(); return *m_eventEdit; }
    OptionsDialog& config() const { createHiddenWindows(); return *m_config; }
    YearOverviewWindow& planner() const { createHiddenWindows(); return *m_planner; }
    CalendarWindow& calendar() const;
    AboutWindow& about() const;
    HelpBridge& helpBridge() const { return *m_helpBridge; }
    TrayIcon& tray() const;

private:
    // The still-pending window, the tray icon, the content of the Events Manager and the windows
    // that start hidden come right after the alert window has painted, or as soon as one of them
    // is asked for, so that they do not hold up the first screen.
    void completeStart();
    void createHiddenWindows() const;
    // A window that starts hidden, with the content it otherwise makes at its first showing.
    template <class Window>
    Window& withContent(const std::unique_ptr<Window>& window) const;
    // `create`: make the windows that start hidden if they are not there yet.
    QWidget* widget(WindowKind kind, bool create = true) const;
    void loadEvents();
    void startReminders();
    // The day's reminders worked out, shown in the alert window and announced.
    void showReminders(QDate day);
    void connectScheduler();

    AppContext& m_ctx;
    // Installed before the first window and removed after the last.
    std::unique_ptr<HelpBridge> m_helpBridge;
    std::unique_ptr<ReminderScheduler> m_scheduler;
    mutable std::unique_ptr<TrayIcon> m_tray;
    std::unique_ptr<EventsManagerWindow> m_form1;
    mutable std::unique_ptr<PendingWindow> m_pendingEvent;
    std::unique_ptr<AlertWindow> m_alert;
    mutable std::unique_ptr<EventEditDialog> m_eventEdit;
    mutable std::unique_ptr<CalendarWindow> m_calendar;
    mutable std::unique_ptr<YearOverviewWindow> m_planner;
    mutable std::unique_ptr<OptionsDialog> m_config;
    mutable std::unique_ptr<AboutWindow> m_about;
    std::unique_ptr<DesktopNotifications> m_desktopNotifications;
    std::unique_ptr<ReminderNotifications> m_notifications;
    std::unique_ptr<EventsFileWatch> m_fileWatch;
    std::unique_ptr<CommandServer> m_commands;
    bool m_startCompleted = false;
};

}  // namespace vorundix
