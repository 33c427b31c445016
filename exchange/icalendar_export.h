#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>

#include <string>
#include <vector>

#include "events/event_row.h"

namespace vorundix {

struct CalendarExport {
    QByteArray text;                  // the iCalendar file, lines ending in CR LF
    int written = 0;                  // events written
    std::vector<std::string> unread;  // descriptions of rows whose date cannot be read
};

// The rows as an iCalendar file: one all-day VEVENT per row, a rule per recurring kind, the
// notice as a display alarm. A recurring event starts on its first date from `today` on, or a
// row with a rule of its own on that rule's anchor; a yearly row's first year goes beside it.
// `stamp` is the moment of the export.
CalendarExport exportCalendar(const std::vector<EventRow>& rows, QDate today,
                              const QDateTime& stamp);

}  // namespace vorundix
