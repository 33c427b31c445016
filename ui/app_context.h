#pragma once

#include <QString>

#include <functional>

#include "events/event_list.h"
#include "events/events_file.h"
#include "events/settings.h"
#include "platform/platform.h"
#include "ui/clock_labels.h"
#include "ui/window_requests.h"

namespace vorundix {

// The compiled user's guide.
inline constexpr char kHelpFileName[] = "Vorundix.qch";

// Everything application-wide, held in one place: the event list, the settings, the clock's
// audience and the way to the other windows.
struct AppContext {
    AppContext(Platform& platform, const QString& programDirectory);

    Platform& platform;
    EventList events;
    Settings settings;
    EventsFile eventsFile;
    ClockLabels clock;
    // The compiled help: a bare name until it is found beside the program or where it was
    // installed.
    QString helpFile = QString::fromLatin1(kHelpFileName);
    // Ends the run; the real program quits its event loop.
    std::function<void()> quit;
    // Set by the program's root before any window is created.
    WindowRequests* windows = nullptr;
};

}  // namespace vorundix
