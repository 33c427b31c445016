#pragma once

#include <QString>

#include "yearview/year_cells.h"

namespace vorundix {

// Places the description of every stored event of `Events.dat` as the note of its days in
// `year`: Once events on their date, Monthly ones on their day of every month, Yearly ones on
// their day and month; Weekly events nowhere. A later event on the same day wins. A count
// that is no integer, or a date part that is none, stops it with its error; events before
// it stay placed.
void markStoredEvents(YearCells& cells, const QString& eventsPath, int year);

}  // namespace vorundix
