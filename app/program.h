#pragma once

#include <QDate>

#include <memory>
#include <vector>

#include "events/list_merge.h"
#include "exchange/event_changes.h"

namespace vorundix {

struct AppContext;
class CommandReply;
class CommandServer;
class EndSignals;
class EventsFileWatch;
class HelpBridge;
class ReminderNotifications;
class ReminderScheduler;
class SyncAccountControl;
class SyncScheduler;
class WindowSet;

// What a second start sends the running copy: without a notification area, the alert window is
// the way back to a running copy, so it comes forward.
inline constexpr char kBringForwardRequest[] = "--bring-forward";
// How long a second start waits for the running copy to take that request.
inline constexpr int kBringForwardAnswerMs = 5000;

// One run of the program, started in its order and ended in reverse: the help bridge, the
// scheduler, the windows and the way between them, notifications, the file watch and the
// commands from a terminal.
class Program {
public:
    explicit Program(AppContext& ctx);
    ~Program();

    // The first screen has been painted, and what waits for it is there.
    bool startCompleted() const { return m_startCompleted; }
    // Commands from a terminal come in through a socket beside the lock in `lockFolder`.
    void acceptCommands(const QString& lockFolder);

    ReminderScheduler& scheduler() { return *m_scheduler; }
    WindowSet& windows() { return *m_windows; }
    HelpBridge& helpBridge() { return *m_helpBridge; }
    EventsFileWatch& fileWatch() { return *m_fileWatch; }
    SyncScheduler& sync() { return *m_sync; }

private:
    // What comes right after the alert window has painted, or as soon as a part of it is asked
    // for, so that it does not hold up the first screen.
    void completeStart();
    void loadEvents();
    void startReminders();
    // The day's reminders worked out, shown in the alert window and announced.
    void showReminders(QDate day);
    void connectScheduler();
    void reportUnapplied(std::vector<UnappliedChange> changes);
    // A second start's request.
    CommandOutcome bringForward();
    // `vorundix --sync`: a sync now, answered when it ends while the windows go on.
    void syncForCommand(const CommandReply& reply);

    AppContext& m_ctx;
    // Installed before the first window and removed after the last.
    std::unique_ptr<HelpBridge> m_helpBridge;
    std::unique_ptr<ReminderScheduler> m_scheduler;
    std::unique_ptr<WindowSet> m_windows;
    std::unique_ptr<ReminderNotifications> m_notifications;
    std::unique_ptr<EventsFileWatch> m_fileWatch;
    std::unique_ptr<SyncScheduler> m_sync;
    std::unique_ptr<SyncAccountControl> m_syncControl;
    std::unique_ptr<EndSignals> m_endSignals;
    std::unique_ptr<CommandServer> m_commands;
    bool m_startCompleted = false;
};

}  // namespace vorundix
