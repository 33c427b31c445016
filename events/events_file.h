#pragma once

#include <initializer_list>
#include <vector>

#include <QString>

#include "events/event_list.h"
#include "events/settings.h"

namespace vorundix {

class IniFile;

// Section names of Events.dat; each row's field lives under its number in one of them.
namespace section {
inline constexpr char kVersion[] = "Version";
inline constexpr char kCheck[] = "Check";  // the number of rows
inline constexpr char kDates[] = "Dates";
inline constexpr char kNotice[] = "Notice";
inline constexpr char kEvents[] = "Events";
inline constexpr char kPending[] = "Pending";
inline constexpr char kSound[] = "Sound";
inline constexpr char kInterval[] = "Interval";
inline constexpr char kDuration[] = "Duration";
inline constexpr char kMissed[] = "Missed";                // key "Show": "1" or "0"
inline constexpr char kNotifications[] = "Notifications";  // key "Show": "1" or "0"
}  // namespace section

// The rows as stored, numbered 1..count, for the numbers that any of `sections` holds a key
// for; missing fields read as a load reads them.
std::vector<EventRow> storedRows(const IniFile& ini, long long count,
                                 std::initializer_list<const char*> sections,
                                 const char* pendingDefault);

// Events.dat: the event list and the settings in private-profile form, format "v3".
class EventsFile {
public:
    static constexpr char kFileName[] = "Events.dat";

    EventsFile(QString path, EventList& list, Settings& settings);

    const QString& path() const { return m_path; }
    QString backupPath() const { return m_path + QStringLiteral(".bak"); }

    // Replaces the list and the settings with the file's content; a missing file leaves the
    // list as it is and starts the settings at their defaults.
    void load();
    // Rewrites every event and setting, numbering the events 1..N.
    void save();
    // True when the file is no longer the one this object last read or wrote: another program
    // replaced or changed it.
    bool changedOnDisk() const;

private:
    void readRows(const IniFile& ini, long long count, const char* pendingDefault);
    void convertFrom(const IniFile& ini);
    void keepUnreadFile();

    QString m_path;
    EventList& m_list;
    Settings& m_settings;
    // After a load that stopped part-way the file holds more than the program read, so the
    // next save keeps it as a backup first.
    bool m_loadFailed = false;
    // The file as last read or written here: size, modification and status-change times.
    QString m_stamp;
};

}  // namespace vorundix
