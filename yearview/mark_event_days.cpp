/*
 * Reads the stored events file and writes each event's description as the note of the days it
 * falls on in one year. markStoredEvents reads the event count and passes each stored row to
 * placeEvent. That function places the row by its repeat rule when it has one, otherwise by the
 * kind its date text is classified as. Each date built from date text goes through checkedDate,
 * which throws on an impossible date.
 */
#include "yearview/mark_event_days.h"

#include <algorithm>

#include "events/date_text.h"
#include "events/events_file.h"
#include "events/ini_file.h"
#include "events/row_repeat.h"
#include "platform/app_error.h"

namespace vorundix {

namespace {

QDate checkedDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    // A date such as February 30, or day 31 in a 30-day month, throws instead of being dropped.
    if (!date.isValid() || year == 0)
        throw dateEncodeError();
    return date;
}

// Weekly rules as weekly rows: not marked, or every week of the year would be.
void placeByRule(YearCells& cells, const RepeatRule& rule, const QString& note, int year)
{
    if (rule.kind() == RepeatRule::Kind::Weekly)
        return;
    // Only occurrences inside the given year are placed.
    for (const QDate day : rule.occurrences(QDate(year, 1, 1), QDate(year, 12, 31)))
        cells.putDateNote(note, day);
}

void placeEvent(YearCells& cells, const EventRow& row, int year)
{
    const QString note = QString::fromStdString(row.description);
    if (const std::optional<RepeatRule> rule = rowRule(row))
        return placeByRule(cells, *rule, note, year);
    const DateTextParts parts = classifyDateText(row.dateText);
    switch (parts.kind) {
    case RecurrenceKind::Weekly: return;
    case RecurrenceKind::Once:
        // A date in another year is refused by putDateNote and places nothing.
        cells.putDateNote(note,
                          checkedDate(readDatePart(parts.yearText), readDatePart(parts.monthText),
                                      readDatePart(parts.dayText)));
        return;
    case RecurrenceKind::Monthly: {
        const int day = readDatePart(parts.dayText);
        // A day that some month lacks, such as 31, throws at the first such month, after the
        // months before it have been placed.
        for (int month = 1; month <= 12; ++month)
            cells.putDateNote(note, checkedDate(year, month, day));
        return;
    }
    case RecurrenceKind::Yearly: {
        const QDate day =
            checkedDate(year, readDatePart(parts.monthText), readDatePart(parts.dayText));
        // The note comes from describedOn for that day, not from the plain description.
        cells.putDateNote(QString::fromStdString(describedOn(row, day)), day);
        return;
    }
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
        placeEvent(cells, row, year);
}

}  // namespace vorundix
