#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>

#include "events/event_list.h"
#include "events/events_file.h"
#include "events/settings.h"
#include "platform/platform.h"

namespace vorundix {

class TForm1;
class TfrmEventEdit;
class TfrmPendingEvent;
class TfrmAlert;
class TfrmConfig;

// State of the reminder cycle for the whole run.
struct RunState {
    uint32_t CheckStartTick = 0;  // tick from which the check interval counts
    // Day the reminders on screen were computed for: the start day, then each new day the
    // program runs into.
    QDate ReminderDate;
    int PendingRow = -1;          // row shown in the still-pending window
    bool AlertShown = false;      // the alert window has had its first showing
};

// Everything application-wide, held in one place: the event list, the settings, the run
// state and the windows, which are created once and live for the whole run.
struct AppContext {
    AppContext(Platform& platform, const QString& programDirectory);

    Platform& platform;
    EventList events;
    Settings settings;
    EventsFile eventsFile;
    RunState run;
    QString helpFile = QStringLiteral("Vorundix.chm");
    // Ends the run; the real program quits its event loop.
    std::function<void()> quit;

    TForm1* Form1 = nullptr;
    TfrmPendingEvent* frmPendingEvent = nullptr;
    TfrmAlert* frmAlert = nullptr;
    TfrmEventEdit* frmEventEdit = nullptr;
    TfrmConfig* frmConfig = nullptr;
};

}  // namespace vorundix
