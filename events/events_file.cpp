#include "events/events_file.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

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

void EventsFile::LoadEventsFile()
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
        m_settings.AttentionSound = ini.readString(section::kSound, "AttentionSound", "");
        m_settings.CheckInterval = readUnsignedSetting(ini, section::kInterval, "CheckInterval",
                                                       Settings::kDefaultCheckInterval);
        m_settings.PendingDuration = readUnsignedSetting(ini, section::kDuration, "PendingDuration",
                                                         Settings::kDefaultPendingDuration);
        m_settings.ShowMissed = readSwitch(ini, section::kMissed);
        m_settings.ShowNotifications = readSwitch(ini, section::kNotifications);
    } catch (...) {
        m_loadFailed = true;
        releaseFreedMemory();  // what a failed load read goes back to the system
        throw;
    }
}

std::vector<long long> rowKeys(const IniFile& ini, std::initializer_list<const char*> sections,
                               long long count)
{
    std::vector<long long> numbers;
    for (const char* section : sections) {
        for (const std::string& key : ini.keys(section)) {
            // only a key rows are looked up by: plain decimal, no leading zero
            if (key.empty() || key.size() > 10 || key.front() == '0' ||
                key.find_first_not_of("0123456789") != std::string::npos)
                continue;
            if (const long long number = std::stoll(key); number <= count)
                numbers.push_back(number);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

std::vector<EventRow> storedRows(const IniFile& ini, long long count,
                                 std::initializer_list<const char*> sections,
                                 const char* pendingDefault)
{
    std::vector<EventRow> rows;
    for (const long long number : rowKeys(ini, sections, count)) {
        const std::string key = std::to_string(number);
        rows.push_back({ini.readString(section::kDates, key, ""),
                        ini.readString(section::kNotice, key, "0"),
                        ini.readString(section::kEvents, key, ""),
                        ini.readString(section::kPending, key, pendingDefault)});
    }
    return rows;
}

void EventsFile::readRows(const IniFile& ini, long long count, const char* pendingDefault)
{
    // Rows come from the keys present: a number under which no section holds anything would
    // only be a row of defaults, which no save keeps. Memory follows the file, not the count.
    m_list.reset(storedRows(ini, count,
                            {section::kDates, section::kNotice, section::kEvents, section::kPending},
                            pendingDefault));
}

void EventsFile::ConvertOldEventsFile()
{
    if (QFileInfo::exists(m_path))
        convertFrom(IniFile::load(m_path));
}

void EventsFile::convertFrom(const IniFile& ini)
{
    const std::vector<std::string> checkKeys = ini.keys(section::kCheck);
    if (checkKeys.empty())
        throw listIndexError(0);
    const long long count = (long long)parseIntegerText(checkKeys.front()) - 1;
    readRows(ini, count, kPending);
    m_settings = Settings::defaults();
    SaveEventsFile();  // writes the version too
}

void EventsFile::SaveEventsFile()
{
    IniFile ini = IniFile::load(m_path);
    for (const char* name : {section::kDates, section::kNotice, section::kEvents,
                             section::kPending, section::kCheck})
        ini.eraseSection(name);
    int written = 0;
    for (int r = 0; r < m_list.rowCount(); ++r) {
        const EventRow& row = m_list.row(r);
        if (row.DateText.empty() || row.DateText == "//")
            continue;
        if (row.PendingFlag.empty())
            m_list.SetPendingFlag(r, kNotPending);
        const std::string key = std::to_string(++written);
        ini.writeString(section::kDates, key, row.DateText);
        ini.writeString(section::kNotice, key, row.NoticeDays);
        ini.writeString(section::kEvents, key, row.Description);
        ini.writeString(section::kPending, key, row.PendingFlag);
    }
    ini.writeString(section::kSound, "AttentionSound", m_settings.AttentionSound);
    ini.writeString(section::kInterval, "CheckInterval", std::to_string(m_settings.CheckInterval));
    ini.writeString(section::kDuration, "PendingDuration", std::to_string(m_settings.PendingDuration));
    writeSwitch(ini, section::kMissed, m_settings.ShowMissed);
    writeSwitch(ini, section::kNotifications, m_settings.ShowNotifications);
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
