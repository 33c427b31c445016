#pragma once

#include <functional>

#include "ui/sync_requests.h"

class QObject;

namespace vorundix {

// The program's windows, as one window may ask for another.
enum class WindowKind {
    Alert,          // "  Remember ..."
    EventsManager,  // the hidden main window
    PendingEvent,   // " Still Pending ..."
    Options,        // modal
    YearOverview,
    Calendar,
    About,  // modal
    Help,   // the help viewer at its contents
};

// What the help is asked to show.
enum class HelpTopic {
    Contents,
    Index,
    Context,  // a topic by its context number
    Close,    // closes every help window
};

// The one way a window reaches another: the program's root implements it over the windows it
// created, so no window knows another's class.
class WindowRequests {
public:
    virtual ~WindowRequests() = default;

    // Shows the window and brings it to the front; Options and About open modally and return
    // when they close.
    virtual void showWindow(WindowKind kind) = 0;
    // Hides the window; the still-pending window runs its closing steps.
    virtual void hideWindow(WindowKind kind) = 0;
    virtual bool isWindowVisible(WindowKind kind) const = 0;

    // `context` is the topic number of a `HelpTopic::Context` request.
    virtual void showHelp(HelpTopic topic, int context = 0) = 0;
    // Opens the description editor on a row of the event list, modally.
    virtual void editDescription(int row) = 0;
    // "Stop and Exit": asks, saves and ends the run.
    virtual void stopAndExit() = 0;
    // The events to and from iCalendar files, each through a file dialog.
    virtual void exportCalendar() = 0;
    virtual void importCalendar() = 0;

    // The sync account, read anew.
    virtual SyncAccountView syncAccount() const = 0;
    // Checks the account and keeps it when it works; `done` is told later, or at once when the
    // check cannot start. The password is never kept by the caller.
    virtual void checkSyncAccount(const QString& server, const QString& user,
                                  const QString& password, SyncChecked done) = 0;
    // One of the calendars the last check found, by its place in that list; the list is synced
    // with it at once.
    virtual void chooseSyncCalendar(int index) = 0;
    // A sync now, or right after the one that runs; `done` hears its result.
    virtual void syncNow(SyncDone done) = 0;
    // Calls `ended` after every sync, whoever asked for it, for as long as `receiver` lives.
    virtual void followSyncs(QObject* receiver, std::function<void()> ended) = 0;
    // No more syncs: the account and its password go, the events stay on both sides. `done`
    // hears why the password stayed, if it did. Throws when the account cannot be removed.
    virtual void stopSyncing(SyncDone done) = 0;
};

}  // namespace vorundix
