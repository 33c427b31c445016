#include "fuzz/fuzz_checks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "events/date_text.h"
#include "events/events_file.h"
#include "events/ini_file.h"
#include "platform/app_error.h"
#include "yearview/year_cells.h"
#include "yearview/year_file.h"

namespace vorundix::fuzz {

namespace {

void require(bool holds, const char* promise)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", promise);
        std::abort();
    }
}

const QString& scratchDir()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

// A value as a save writes it and a load reads it back: on one line (a carriage return becomes
// a blank), without the blanks around it, which a load ignores.
std::string asSaved(std::string text)
{
    std::replace(text.begin(), text.end(), '\r', ' ');
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// What a save followed by a load must give back: the rows a save keeps (a date text that is
// neither empty nor "//"), an empty flag stored as "N", each value as saved.
std::vector<EventRow> rowsASaveKeeps(const EventList& list)
{
    std::vector<EventRow> rows;
    for (int r = 0; r < list.scanCount(); ++r) {
        const EventRow& row = list.row(r);
        if (row.dateText.empty() || row.dateText == "//")
            continue;
        rows.push_back({asSaved(row.dateText), asSaved(row.noticeDays), asSaved(row.description),
                        row.pendingFlag.empty() ? kNotPending : asSaved(row.pendingFlag)});
    }
    return rows;
}

std::vector<EventRow> rowsOf(const EventList& list)
{
    std::vector<EventRow> rows;
    for (int r = 0; r < list.scanCount(); ++r)
        rows.push_back(list.row(r));
    return rows;
}

void eventsFile(const QByteArray& content)
{
    const QString path = QDir(scratchDir()).filePath(QStringLiteral("Events.dat"));
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file opens");
    file.write(content);
    file.close();
    EventList list;
    Settings settings;
    EventsFile events(path, list, settings);
    try {
        events.load();  // may convert, and so write
    } catch (const AppError&) {
        return;  // refused with a message: fine
    }
    require(list.rowCount() >= 1 && list.row(list.rowCount() - 1).isBlank(), "ends in a blank row");
    require(list.rowCount() <= content.size() + 2, "rows grow with the file");

    // a loaded list saved and loaded again gives the same rows and settings
    const std::vector<EventRow> kept = rowsASaveKeeps(list);
    Settings before = settings;
    before.attentionSound = asSaved(before.attentionSound);
    events.save();
    EventList reloaded;
    Settings again;
    EventsFile second(path, reloaded, again);
    second.load();
    require(rowsOf(reloaded) == kept, "a saved list loads back the same");
    require(again == before, "saved settings load back the same");
}

void iniFile(const QByteArray& content)
{
    const IniFile ini = IniFile::parse(content);
    const QByteArray saved = ini.serialize();
    const IniFile reread = IniFile::parse(saved);
    require(reread.serialize() == saved, "a saved file reads back the same");
    for (const char* section : {"Version", "Check", "Dates", "Events", "Pending", "Sound"}) {
        const auto keys = ini.keys(section);
        require(keys == reread.keys(section), "same keys");
        for (const std::string& key : keys)
            require(ini.value(section, key) == reread.value(section, key), "same values");
    }
}

void dateText(const QByteArray& content)
{
    const std::string text = content.toStdString();
    const DateTextParts parts = classifyDateText(text);
    if (parts.kind == RecurrenceKind::Weekly)
        require(parts.weekday >= 1 && parts.weekday <= 7, "a weekday in 1..7");
    const auto value = parseInt32(text);
    try {
        require(parseIntegerText(text) == value.value_or(-1) || !value, "one integer rule");
    } catch (const AppError&) {
        require(!value.has_value(), "refused only what is no integer");
    }
}

namespace {

// The days an export page lists: those with a day number, a note and a real date, and with a
// mark when only the found days are asked for.
int daysOnPage(const YearCells& cells, bool foundOnly)
{
    int days = 0;
    for (int row = 1; row < YearCells::kRows; ++row) {
        for (int column = 1; column < YearCells::kColumns; ++column) {
            const YearCell& cell = cells.cell(column, row);
            days += !cell.text.isEmpty() && !cell.note.isEmpty() && (cell.marked || !foundOnly) &&
                    cells.dateOfCell({column, row}).isValid();
        }
    }
    return days;
}

// A frame, then four lines for each of `days`, whose note never becomes markup.
void requirePage(const QStringList& page, int days)
{
    require(page.size() == 5 + 4 * days + 2, "a frame and four lines per day with a note");
    require(page.first().startsWith(QStringLiteral("<html><head><title>Year 2026")),
            "the page's head");
    require(page.last() == QStringLiteral("</font></body></html>"), "the page's end");
    for (int line = 5; line + 2 < page.size(); line += 4) {
        require(page[line] == QStringLiteral("<tr>") && page[line + 3] == QStringLiteral("</tr>"),
                "a row per day");
        require(page[line + 1].startsWith(QStringLiteral("<td width=20%>")),
                "the day's date first");
        QString note = page[line + 2].mid(4, page[line + 2].size() - 9);
        note.remove(QStringLiteral("<br>"));
        require(page[line + 2].startsWith(QStringLiteral("<td>")) &&
                    !note.contains(QLatin1Char('<')),
                "the note as text, never markup");
    }
}

}  // namespace

// The export pages of a year that was read whole: every day with a note, and the days a
// search found, with the page's other style.
void yearFile(const QByteArray& content)
{
    YearCells cells(QDate(2026, 12, 13));
    cells.setShownYear(2026);
    try {
        readYearFile(content, cells);
    } catch (const AppError&) {
        return;
    }
    const RegionalSettings english = RegionalSettings::english();
    requirePage(composeHtml(cells, false, {}, english), daysOnPage(cells, false));
    cells.find(QStringLiteral("e"));  // some notes, not all
    requirePage(composeHtml(cells, true, {QStringLiteral("Courier New"), true}, english),
                daysOnPage(cells, true));
}

}  // namespace vorundix::fuzz
