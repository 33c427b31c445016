#include "events/events_file.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <array>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "events/date_text.h"
#include "events/ini_file.h"
#include "platform/app_error.h"

namespace vorundix {

namespace {

constexpr char kFormatVersion[] = "v3";

uint32_t readUnsignedSetting(const IniFile& ini, const char* section, const char* key,
                             long long fallback)
{
    const long long value = ini.readInteger(section, key, fallback);
    if (value < 0)
        throw rangeCheckError();
    return uint32_t(value);
}

// An added on/off setting: on unless its section says "0".
bool readSwitch(const IniFile& ini, const char* section)
{
    return ini.readString(section, "Show", "1") != "0";
}

// Written where it is off or already stored, so a file of a user who never turned it off
// stays as it always was.
void writeSwitch(IniFile& ini, const char* section, bool on)
{
    if (!on || ini.hasSection(section))
        ini.writeString(section, "Show", on ? "1" : "0");
}

// Large blocks freed by a load go back to the system at once, not when the allocator sees fit.
void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Changes with every rewrite, by this program or another: a save replaces the file whole.
QString fileStamp(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return QString::number(info.size()) + QLatin1Char(' ') +
           QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char(' ') +
           QString::number(info.metadataChangeTime().toMSecsSinceEpoch());
}

}  // namespace

EventsFile::EventsFile(QString path, EventList& list, Settings& settings)
    : m_path(std::move(path)), m_list(list), m_settings(settings)
{
}

bool EventsFile::changedOnDisk() const
{
    const QString now = fileStamp(m_path);
    return !now.isEmpty() && now != m_stamp;
}

void EventsFile::load()
{
    // A first run starts as a converted file does, so the first save stores sane settings;
    // so does a file that fails to load, wherever it stopped before its settings.
    m_settings = Settings::defaults();
    if (!QFileInfo::exists(m_path))
        return;
    m_stamp = fileStamp(m_path);
    try {
        const IniFile ini = IniFile::load(m_path);
        if (ini.readString(section::kVersion, "Version", "") != kFormatVersion) {
            convertFrom(ini);  // read once, not twice
            return;
        }
        readRows(ini, ini.readInteger(section::kCheck, "Check", 1), kNotPending);
        m_settings.attentionSound = ini.readString(section::kSound, "AttentionSound", "");
        m_settings.checkInterval = readUnsignedSetting(ini, section::kInterval, "CheckInterval",
                                                       Settings::kDefaultCheckInterval);
        m_settings.pendingDuration = readUnsignedSetting(ini, section::kDuration, "PendingDuration",
                                                         Settings::kDefaultPendingDuration);
        m_settings.showMissed = readSwitch(ini, section::kMissed);
        m_settings.showNotifications = readSwitch(ini, section::kNotifications);
    } catch (...) {
        m_loadFailed = true;
        releaseFreedMemory();  // what a failed load read goes back to the system
        throw;
    }
}

namespace {

// One field of the rows: its section's values by number, walked in step with the row numbers.
class FieldColumn {
public:
    FieldColumn(const IniFile& ini, const char* section, long long count, std::string fallback)
        : m_section(section),
          m_values(ini.numberedValues(section, count)),
          m_fallback(std::move(fallback))
    {
    }

    std::string_view section() const { return m_section; }
    const std::vector<std::pair<long long, std::string_view>>& values() const { return m_values; }

    // Row numbers only grow, so each value is looked at once.
    std::string take(long long number)
    {
        while (m_next < m_values.size() && m_values[m_next].first < number)
            ++m_next;
        if (m_next < m_values.size() && m_values[m_next].first == number)
            return std::string(m_values[m_next++].second);
        return m_fallback;
    }

private:
    const char* m_section;
    std::vector<std::pair<long long, std::string_view>> m_values;
    std::string m_fallback;
    size_t m_next = 0;
};

}  // namespace

std::vector<EventRow> storedRows(const IniFile& ini, long long count,
                                 std::initializer_list<const char*> sections,
                                 const char* pendingDefault)
{
    std::array<FieldColumn, 4> fields{FieldColumn(ini, section::kDates, count, ""),
                                      FieldColumn(ini, section::kNotice, count, "0"),
                                      FieldColumn(ini, section::kEvents, count, ""),
                                      FieldColumn(ini, section::kPending, count, pendingDefault)};
    // the numbers any of `sections` holds a key for, each list in order already
    std::vector<long long> numbers, section, both;
    for (const char* name : sections) {
        for (const FieldColumn& field : fields) {
            if (field.section() != name)
                continue;
            section.clear();
            for (const auto& value : field.values())
                section.push_back(value.first);
            both.clear();
            std::set_union(numbers.begin(), numbers.end(), section.begin(), section.end(),
                           std::back_inserter(both));
            numbers.swap(both);
        }
    }

    std::vector<EventRow> rows;
    rows.reserve(numbers.size() + 1);  // and the blank row a list ends with
    for (const long long number : numbers) {
        rows.push_back({fields[0].take(number), fields[1].take(number), fields[2].take(number),
                        fields[3].take(number)});
    }
    return rows;
}

void EventsFile::readRows(const IniFile& ini, long long count, const char* pendingDefault)
{
    // Rows come from the keys present: a number under which no section holds anything would
    // only be a row of defaults, which no save keeps. Memory follows the file, not the count.
    m_list.reset(storedRows(
        ini, count, {section::kDates, section::kNotice, section::kEvents, section::kPending},
        pendingDefault));
}

void EventsFile::convertFrom(const IniFile& ini)
{
    const std::vector<std::string> checkKeys = ini.keys(section::kCheck);
    if (checkKeys.empty())
        throw listIndexError(0);
    const long long count = (long long)parseIntegerText(checkKeys.front()) - 1;
    readRows(ini, count, kPending);
    m_settings = Settings::defaults();
    save();  // writes the version too
}

void EventsFile::save()
{
    IniFile ini = IniFile::load(m_path);
    for (const char* name :
         {section::kDates, section::kNotice, section::kEvents, section::kPending, section::kCheck})
        ini.eraseSection(name);
    int written = 0;
    for (int r = 0; r < m_list.rowCount(); ++r) {
        const EventRow& row = m_list.row(r);
        if (row.dateText.empty() || row.dateText == "//")
            continue;
        if (row.pendingFlag.empty())
            m_list.setPendingFlag(r, kNotPending);
        const std::string key = std::to_string(++written);
        ini.writeString(section::kDates, key, row.dateText);
        ini.writeString(section::kNotice, key, row.noticeDays);
        ini.writeString(section::kEvents, key, row.description);
        ini.writeString(section::kPending, key, row.pendingFlag);
    }
    ini.writeString(section::kSound, "AttentionSound", m_settings.attentionSound);
    ini.writeString(section::kInterval, "CheckInterval", std::to_string(m_settings.checkInterval));
    ini.writeString(section::kDuration, "PendingDuration",
                    std::to_string(m_settings.pendingDuration));
    writeSwitch(ini, section::kMissed, m_settings.showMissed);
    writeSwitch(ini, section::kNotifications, m_settings.showNotifications);
    ini.writeString(section::kVersion, "Version", kFormatVersion);
    ini.writeString(section::kCheck, "Check", std::to_string(written));

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (m_loadFailed)
        keepUnreadFile();
    ini.save(m_path);
    m_stamp = fileStamp(m_path);
}

void EventsFile::keepUnreadFile()
{
    QFile original(m_path);
    if (original.exists()) {
        if (!original.open(QIODevice::ReadOnly))
            throw writeError(backupPath().toStdString());
        writeWholeFile(backupPath(), original.readAll());
    }
    m_loadFailed = false;
}

}  // namespace vorundix
