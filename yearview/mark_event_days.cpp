#include "yearview/mark_event_days.h"

#include <algorithm>

#include "events/date_text.h"
#include "events/ini_file.h"
#include "platform/app_error.h"

namespace vorundix {

namespace {

int datePart(const std::string& text)
{
    const int value = parseIntegerText(text);
    if (value < 0 || value > 65535)
        throw rangeCheckError();
    return value;
}

QDate checkedDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid() || year == 0)
        throw dateEncodeError();
    return date;
}

void placeEvent(YearCells& cells, const std::string& dateText, const QString& note, int year)
{
    const DateTextParts parts = ClassifyDateText(dateText);
    switch (parts.kind) {
    case RecurrenceKind::Weekly:
        return;
    case RecurrenceKind::Once:
        cells.PutDateNote(note, checkedDate(datePart(parts.yearText), datePart(parts.monthText),
                                            datePart(parts.dayText)));
        return;
    case RecurrenceKind::Monthly: {
        const int day = datePart(parts.dayText);
        for (int month = 1; month <= 12; ++month)
            cells.PutDateNote(note, checkedDate(year, month, day));
        return;
    }
    case RecurrenceKind::Yearly:
        cells.PutDateNote(note, checkedDate(year, datePart(parts.monthText),
                                            datePart(parts.dayText)));
        return;
    }
}

// The highest row number the dates or descriptions hold a key for: a hand-edited count
// beyond it would only read empty rows, which place nothing.
long long highestKey(const IniFile& ini)
{
    long long highest = 0;
    for (const char* section : {"Dates", "Events"}) {
        for (const std::string& key : ini.keys(section)) {
            if (const auto value = parseInt32(key))
                highest = std::max<long long>(highest, *value);
        }
    }
    return highest;
}

}  // namespace

void MarkEventDays(YearCells& cells, const QString& eventsPath, int year)
{
    const IniFile ini = IniFile::load(eventsPath);
    const long long count = std::min<long long>(
        parseIntegerText(ini.readString("Check", "Check", "")), highestKey(ini));
    for (long long i = 1; i <= count; ++i) {
        const std::string key = std::to_string(i);
        placeEvent(cells, ini.readString("Dates", key, ""),
                   QString::fromStdString(ini.readString("Events", key, "")), year);
    }
}

}  // namespace vorundix
