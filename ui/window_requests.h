#pragma once

#include <QStringList>

#include <cstdint>

namespace vorundix {

// The windows one window may ask for.
enum class WindowKind {
    Alert,
    EventsManager,
    PendingEvent,
    Options,
    YearOverview,
    Calendar,
    About,
    Help,  // the help viewer at its contents
};

// Help requests, numbered as the help commands the program has always sent; `data` of a
// context request is the topic number.
inline constexpr uint16_t HELP_CONTEXT = 1;
inline constexpr uint16_t HELP_QUIT = 2;
inline constexpr uint16_t HELP_CONTENTS = 3;
inline constexpr uint16_t HELP_CONTEXTPOPUP = 8;
inline constexpr uint16_t HELP_FINDER = 11;
inline constexpr uint16_t HELP_KEY = 257;

// The one way a window reaches another: the program's root implements it over the windows it
// created, so no window knows another's class.
class WindowRequests {
public:
    virtual ~WindowRequests() = default;

    // Shows the window and brings it to the front; Options opens modally.
    virtual void showWindow(WindowKind kind) = 0;
    // Hides the window; the still-pending window runs its closing steps.
    virtual void hideWindow(WindowKind kind) = 0;
    virtual bool isWindowVisible(WindowKind kind) const = 0;

    virtual void help(uint16_t command, int32_t data) = 0;
    // Opens the description editor on a row of the event list.
    virtual void editDescription(int row) = 0;
    // Shows a pending event's lines in the still-pending window, or empties it.
    virtual void showPendingEvent(const QStringList& lines) = 0;
    virtual void clearPendingEvent() = 0;
    // "Stop and Exit": asks, saves and ends the run.
    virtual void stopAndExit() = 0;
};

}  // namespace vorundix
