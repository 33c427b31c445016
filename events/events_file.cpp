#include "events/events_file.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "events/date_text.h"
#include "events/ini_file.h"
#include "events/row_additions.h"
#include "events/row_identity.h"
#include "platform/app_error.h"
#include "platform/regular_file.h"
#include "events/whole_file.h"

namespace vorundix {

namespace {

constexpr char kFormatVersion[] = "v3";
// Times a save reads the file again when another writer replaces it while the save is made.
constexpr int kWriteAttempts = 20;
constexpr std::chrono::milliseconds kWriteRetryPause{20};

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

// Changes with every rewrite, by this program or another: a save replaces the file whole, so
// the inode tells a replacement apart even within one clock tick.
QString fileStamp(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QStringLiteral("%1 %2 %3.%4 %5.%6")
        .arg(qulonglong(st.st_ino))
        .arg(qlonglong(st.st_size))
        .arg(qlonglong(st.st_mtim.tv_sec))
        .arg(qlonglong(st.st_mtim.tv_nsec))
        .arg(qlonglong(st.st_ctim.tv_sec))
        .arg(qlonglong(st.st_ctim.tv_nsec));
}

bool isCurrentFormat(const IniFile& ini)
{
    return ini.readString(section::kVersion, "Version", "") == kFormatVersion;
}

// Field by field, so that a load that fails part-way keeps what it read.
void readSettings(const IniFile& ini, Settings& settings)
{
    settings.attentionSound = ini.readString(section::kSound, "AttentionSound", "");
    settings.checkInterval = readUnsignedSetting(ini, section::kInterval, "CheckInterval",
                                                 Settings::kDefaultCheckInterval);
    settings.pendingDuration = readUnsignedSetting(ini, section::kDuration, "PendingDuration",
                                                   Settings::kDefaultPendingDuration);
    settings.showMissed = readSwitch(ini, section::kMissed);
    settings.showNotifications = readSwitch(ini, section::kNotifications);
}

// A current-format file as every save leaves it: a count, and the last row's date, notice and
// description under that number with no numbered key beyond it. A writer still at work, or one that
// stopped half way, leaves them disagreeing. An older file needs its count; an empty file, or the
// start of one, is not yet a file of either kind.
bool countAndKeysAgree(const IniFile& ini)
{
    if (!isCurrentFormat(ini))
        return !ini.keys(section::kCheck).empty();
    if (!ini.value(section::kCheck, "Check"))
        return false;
    const long long count = ini.readInteger(section::kCheck, "Check", -1);
    if (count < 0)
        return false;
    for (const char* name :
         {section::kDates, section::kNotice, section::kEvents, section::kPending}) {
        const auto values = ini.numberedValues(name, std::numeric_limits<long long>::max());
        const long long last = values.empty() ? 0 : values.back().first;
        // every save writes the three texts of every row; a hand-made file may leave out
        // the pending marks
        if (last > count || (name != section::kPending && last != count))
            return false;
    }
    return true;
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

EventsFile::Reading EventsFile::load() { return read(Taking::WholeOnly); }

bool EventsFile::loadAsItIs()
{
    read(Taking::AsItIs);
    return !m_loadFailed;
}

EventsFile::Reading EventsFile::read(Taking taking)
{
    const QString stamp = fileStamp(m_path);
    if (taking == Taking::WholeOnly && !stamp.isEmpty() && stamp == m_notWholeStamp)
        return Reading::NotWhole;  // not taken half: a later catch-up reads it once it is whole
    if (stamp.isEmpty() && !QFileInfo::exists(m_path)) {
        // A first run starts as a converted file does, so the first save stores sane settings.
        m_settings = Settings::defaults();
        m_stamp.clear();
        rememberSaved();
        return Reading::Current;
    }
    try {
        return readFrom(stamp, taking);
    } catch (...) {
        m_loadFailed = true;
        rememberSaved();       // what was read stands as the file's
        releaseFreedMemory();  // what a failed load read goes back to the system
        throw;
    }
}

EventsFile::Reading EventsFile::readFrom(const QString& stamp, Taking taking)
{
    const IniFile ini = IniFile::load(m_path);
    const bool whole = fileStamp(m_path) == stamp && countAndKeysAgree(ini);
    if (!whole && taking == Taking::WholeOnly) {
        awaitWholeFile(stamp);
        return Reading::NotWhole;
    }
    // A file that fails to load starts from a first run's settings, wherever it stopped.
    m_settings = Settings::defaults();
    m_stamp = stamp;
    if (!isCurrentFormat(ini)) {
        convertFrom(ini);  // read once, not twice
        return Reading::Current;
    }
    readRows(ini, ini.readInteger(section::kCheck, "Check", 1), kNotPending);
    readSettings(ini, m_settings);
    m_loadFailed = !whole;  // what was not read whole is kept as the backup at the first save
    rememberSaved();
    return Reading::Current;
}

EventsFile::Reading EventsFile::loadWhole(const std::function<bool()>& waitAgain)
{
    Reading reading = load();
    while (reading == Reading::NotWhole && waitAgain())
        reading = catchUp();
    return reading;
}

// The list stays as it is, and nothing is written until catchUp() reads the file whole. A
// list never read takes the file's rows then as they are.
void EventsFile::awaitWholeFile(const QString& stamp)
{
    m_notWholeStamp = stamp;
    if (m_read)
        return;  // the stamp read before tells catchUp() the file moved
    m_settings = Settings::defaults();
    rememberSaved();
    m_stamp.clear();  // whatever is there now is newer than nothing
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
    attachAdditions(rows, numbers, ini);
    // found by content, wherever a copy that does not know them left them
    restoreIdentities(rows,
                      ini.numberedValues(section::kSync, std::numeric_limits<long long>::max()));
    return rows;
}

namespace {

// An older file keeps its count plus one as the name of the first key of its [Check].
long long olderFormatCount(const IniFile& ini)
{
    const std::vector<std::string> checkKeys = ini.keys(section::kCheck);
    if (checkKeys.empty())
        throw listIndexError(0);
    return (long long)parseIntegerText(checkKeys.front()) - 1;
}

// Rows come from the keys present: a number under which no section holds anything would only
// be a row of defaults, which no save keeps. Memory follows the file, not the count.
std::vector<EventRow> rowsOf(const IniFile& ini, long long count, const char* pendingDefault)
{
    return storedRows(ini, count,
                      {section::kDates, section::kNotice, section::kEvents, section::kPending},
                      pendingDefault);
}

}  // namespace

void EventsFile::readRows(const IniFile& ini, long long count, const char* pendingDefault)
{
    m_list.reset(rowsOf(ini, count, pendingDefault));
}

void EventsFile::convertFrom(const IniFile& ini)
{
    readRows(ini, olderFormatCount(ini), kPending);
    m_loadFailed = false;  // read whole: the conversion keeps no backup
    m_settings = Settings::defaults();
    rememberSaved();  // the older file, as read: what a change meanwhile is merged with
    save();           // writes the version too
}

bool EventsFile::save() { return write(WhenNotWhole::Wait); }

void EventsFile::saveNow() { write(WhenNotWhole::GiveUp); }

void EventsFile::saveIfChanged()
{
    if (hasUnsavedChanges() || changedOnDisk())
        save();
}

bool EventsFile::hasUnsavedChanges() const
{
    if (m_settings != m_baseSettings || size_t(m_list.scanCount()) != m_baseRows.size())
        return true;
    for (int r = 0; r < m_list.scanCount(); ++r) {
        if (m_list.row(r) != m_baseRows[size_t(r)])
            return true;
    }
    return false;
}

bool EventsFile::write(WhenNotWhole whenNotWhole)
{
    for (int attempt = 1; attempt <= kWriteAttempts; ++attempt) {
        // The end of the program cannot wait: its last attempt writes whatever is there.
        const bool lastChance = whenNotWhole == WhenNotWhole::GiveUp && attempt == kWriteAttempts;
        if (catchUp() == Reading::NotWhole) {
            if (whenNotWhole == WhenNotWhole::Wait)
                return false;  // kept in the list until the file can be read whole
            giveUpWaiting();
        }
        // What the file holds besides the rows stays; it must be the file just merged with.
        const QString stamp = fileStamp(m_path);
        IniFile ini = IniFile::load(m_path);
        const bool moved =
            fileStamp(m_path) != stamp || (m_read && !stamp.isEmpty() && stamp != m_stamp);
        if (moved && !lastChance) {
            std::this_thread::sleep_for(kWriteRetryPause);  // merged again first
            continue;
        }
        if (moved)
            giveUpWaiting();  // kept as the backup: what was not merged is not lost
        fill(ini);
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        if (m_loadFailed)
            keepUnreadFile();
        // Another writer may get there while the new file is being written.
        const auto stillCurrent = [this, &stamp] {
            if (m_beforeReplace)
                m_beforeReplace();
            return fileStamp(m_path) == stamp;
        };
        const std::optional<ino_t> written = writeWholeFileIf(
            m_path, ini.serialize(), lastChance ? std::function<bool()>() : stillCurrent);
        if (!written)
            continue;
        removeWriteLeftovers(m_path);  // left by saves killed half way
        m_stamp = fileStamp(m_path);
        // Another writer's file put in place right after ours is not taken for ours.
        if (!m_stamp.startsWith(QString::number(qulonglong(*written)) + QLatin1Char(' ')))
            m_stamp.clear();
        rememberSaved();
        return true;
    }
    return false;  // another program keeps rewriting the file: a later save tries again
}

void EventsFile::fill(IniFile& ini)
{
    for (const char* name :
         {section::kDates, section::kNotice, section::kEvents, section::kPending, section::kRepeat,
          section::kSince, section::kOwner, section::kSync, section::kCheck})
        ini.eraseSection(name);
    int written = 0;
    std::vector<const EventRow*> rows;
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
        if (!row.repeatRule.empty())
            ini.writeString(section::kRepeat, key, row.repeatRule);
        if (!row.since.empty())
            ini.writeString(section::kSince, key, row.since);
        if (!row.syncId.empty())
            ini.writeString(section::kSync, key, identityText(row));
        rows.push_back(&row);
    }
    writeOwners(ini, rows);
    ini.writeString(section::kSound, "AttentionSound", m_settings.attentionSound);
    ini.writeString(section::kInterval, "CheckInterval", std::to_string(m_settings.checkInterval));
    ini.writeString(section::kDuration, "PendingDuration",
                    std::to_string(m_settings.pendingDuration));
    writeSwitch(ini, section::kMissed, m_settings.showMissed);
    writeSwitch(ini, section::kNotifications, m_settings.showNotifications);
    ini.writeString(section::kVersion, "Version", kFormatVersion);
    ini.writeString(section::kCheck, "Check", std::to_string(written));
}

void EventsFile::rememberSaved()
{
    m_read = true;
    m_baseRows = m_list.eventRows();
    m_baseSettings = m_settings;
}

EventsFile::Reading EventsFile::catchUp()
{
    if (!m_read || !changedOnDisk())
        return Reading::Current;
    const QString stamp = fileStamp(m_path);
    IniFile ini = IniFile::load(m_path);
    if (fileStamp(m_path) != stamp || !countAndKeysAgree(ini)) {
        m_notWholeStamp = stamp;
        return Reading::NotWhole;
    }
    std::vector<EventRow> rows;
    Settings settings = Settings::defaults();
    try {
        const bool current = isCurrentFormat(ini);
        rows = current ? rowsOf(ini, ini.readInteger(section::kCheck, "Check", 1), kNotPending)
                       : rowsOf(ini, olderFormatCount(ini), kPending);
        if (current)
            readSettings(ini, settings);
    } catch (const AppError&) {
        // Waited for as a file still being written, so that one that stays so is reported
        // as another program's file, not by the reader's bare error.
        m_notWholeStamp = stamp;
        return Reading::NotWhole;
    }
    m_loadFailed = false;  // read whole: nothing is left unread
    RowMerge merge = mergeRows(m_baseRows, m_list.eventRows(), rows);
    const Settings merged = mergeSettings(m_baseSettings, m_settings, settings);
    m_stamp = stamp;
    m_baseRows = std::move(rows);
    m_baseSettings = settings;
    m_settings = merged;
    m_list.reset(std::move(merge.rows));
    if (!merge.unapplied.empty() && m_unappliedHandler)
        m_unappliedHandler(std::move(merge.unapplied));
    return Reading::Merged;
}

void EventsFile::giveUpWaiting()
{
    m_loadFailed = true;
    m_stamp = fileStamp(m_path);
}

void EventsFile::keepUnreadFile()
{
    RegularFile original(m_path);
    if (original.exists()) {
        const std::optional<QByteArray> content = original.readAll();
        if (!content)
            throw writeError(backupPath().toStdString());
        writeWholeFile(backupPath(), *content);
    }
    m_loadFailed = false;
}

}  // namespace vorundix
