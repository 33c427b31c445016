#pragma once

#include <QByteArray>
#include <QStringList>

#include "exchange/event_changes.h"

namespace vorundix {

struct AppContext;

// The Events Manager's File menu: every event to an iCalendar file, and the events of one
// into the list, each through a file dialog; what could not come in is reported.
void exportCalendarFile(AppContext& ctx);
void importCalendarFile(AppContext& ctx);

// A command handed over by `vorundix --add/--import` in a terminal, applied to the running
// list: its windows show the change at once and its next save keeps it.
CommandOutcome applyHandedCommand(AppContext& ctx, const QStringList& arguments,
                                  const QByteArray& file, const ProgressReport& progress);

}  // namespace vorundix
