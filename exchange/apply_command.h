#pragma once

#include <QByteArray>
#include <QDate>
#include <QStringList>

#include "exchange/event_changes.h"

namespace vorundix {

class EventList;
class EventsFile;

// Carries out a command that changes events (--add, --import with the file's bytes) on the
// list, and saves. Whoever holds the list calls it: the running copy for a command it was
// handed, or the command itself when none runs. A failed save throws. `progress`, when given,
// is called now and then while a long import goes on. A repeat asked for is worked out from
// `today`, the day of whoever applies it.
CommandOutcome applyCommand(const QStringList& arguments, const QByteArray& file, EventList& list,
                            EventsFile& events, char separator, const ProgressReport& progress,
                            QDate today);

}  // namespace vorundix
