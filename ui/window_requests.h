#pragma once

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
};

}  // namespace vorundix
