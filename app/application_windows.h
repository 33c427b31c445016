#pragma once

#include <memory>

#include "ui/app_context.h"
#include "ui/window_requests.h"

namespace vorundix {

class ReminderScheduler;
class TForm1;
class TfrmEventEdit;
class TfrmPendingEvent;
class TfrmAlert;
class TfrmConfig;
class TfrmPlanner;
class TfrmCalendar;
class TfrmAbout;
class THelpBridge;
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
    TForm1& form1() const;
    TfrmPendingEvent& pendingEvent() const;
    TfrmAlert& alert() const { return *m_alert; }
    TfrmEventEdit& eventEdit() const { createHiddenWindows(); return *m_eventEdit; }
    TfrmConfig& config() const { createHiddenWindows(); return *m_config; }
    TfrmPlanner& planner() const { createHiddenWindows(); return *m_planner; }
    TfrmCalendar& calendar() const;
    TfrmAbout& about() const;
    THelpBridge& helpBridge() const { return *m_helpBridge; }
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
    std::unique_ptr<THelpBridge> m_helpBridge;
    std::unique_ptr<ReminderScheduler> m_scheduler;
    mutable std::unique_ptr<TrayIcon> m_tray;
    std::unique_ptr<TForm1> m_form1;
    mutable std::unique_ptr<TfrmPendingEvent> m_pendingEvent;
    std::unique_ptr<TfrmAlert> m_alert;
    mutable std::unique_ptr<TfrmEventEdit> m_eventEdit;
    mutable std::unique_ptr<TfrmCalendar> m_calendar;
    mutable std::unique_ptr<TfrmPlanner> m_planner;
    mutable std::unique_ptr<TfrmConfig> m_config;
    mutable std::unique_ptr<TfrmAbout> m_about;
    std::unique_ptr<DesktopNotifications> m_desktopNotifications;
    std::unique_ptr<ReminderNotifications> m_notifications;
    std::unique_ptr<EventsFileWatch> m_fileWatch;
    std::unique_ptr<CommandServer> m_commands;
    bool m_startCompleted = false;
};

}  // namespace vorundix
