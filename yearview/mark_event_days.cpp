#include "yearview/mark_event_days.h"

#include <algorithm>

#include "events/date_text.h"
#include "events/events_file.h"
#include "events/ini_file.h"
#include "platform/app_error.h"

namespace vorundix {

namespace {

QDate checkedDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid() || year == 0)
        throw dateEncodeError();
    return date;
}

void placeEvent(YearCells& cells, const std::string& dateText, const QString& note, int year)
{
    const DateTextParts parts = classifyDateText(dateText);
    switch (parts.kind) {
    case RecurrenceKind::Weekly: return;
    case RecurrenceKind::Once:
        cells.putDateNote(note,
                          checkedDate(readDatePart(parts.yearText), readDatePart(parts.monthText),
                                      readDatePart(parts.dayText)));
        return;
    case RecurrenceKind::Monthly: {
        const int day = readDatePart(parts.dayText);
        for (int month = 1; month <= 12; ++month)
            cells.putDateNote(note, checkedDate(year, month, day));
        return;
    }
    case RecurrenceKind::Yearly:
        cells.putDateNote(
            note, checkedDate(year, readDatePart(parts.monthText), readDatePart(parts.dayText)));
        return;
    }
}

}  // namespace

void markStoredEvents(YearCells& cells, const QString& eventsPath, int year)
{
    const IniFile ini = IniFile::load(eventsPath);
    const int count = parseIntegerText(ini.readString(section::kCheck, "Check", ""));
    // numbers with neither a date nor a description place nothing
    for (const EventRow& row :
         storedRows(ini, count, {section::kDates, section::kEvents}, kNotPending))
        placeEvent(cells, row.dateText, QString::fromStdString(row.description), year);
}

}  // namespace vorundix
