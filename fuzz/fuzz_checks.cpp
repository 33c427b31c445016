#include "fuzz/fuzz_checks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

}  // namespace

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
        events.LoadEventsFile();  // may convert, and so write
    } catch (const AppError&) {
        return;  // refused with a message: fine
    }
    require(list.rowCount() >= 1 && list.row(list.rowCount() - 1).isBlank(), "ends in a blank row");
    require(list.rowCount() <= content.size() + 2, "rows grow with the file");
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
    const DateTextParts parts = ClassifyDateText(text);
    if (parts.kind == RecurrenceKind::Weekly)
        require(parts.weekday >= 1 && parts.weekday <= 7, "a weekday in 1..7");
    const auto value = parseInt32(text);
    try {
        require(parseIntegerText(text) == value.value_or(-1) || !value, "one integer rule");
    } catch (const AppError&) {
        require(!value.has_value(), "refused only what is no integer");
    }
}

void yearFile(const QByteArray& content)
{
    YearCells cells(QDate(2026, 12, 13));
    cells.setShownYear(2026);
    try {
        ReadYearFile(content, cells);
    } catch (const AppError&) {
        return;
    }
    ComposeHtml(cells, false, {}, RegionalSettings::english());
}

}  // namespace vorundix::fuzz
