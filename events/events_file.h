#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <vector>

#include <QString>

#include "events/event_list.h"
#include "events/list_merge.h"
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
inline constexpr char kRepeat[] = "Repeat";  // a row's repeat rule, where it has one
inline constexpr char kSince[] = "Since";    // a yearly row's first year, where it has one
inline constexpr char kOwner[] = "Owner";    // which row a rule and a first year belong to
inline constexpr char kSync[] = "Sync";      // a row's identity on a calendar server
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
//
// Other programs write the file too (the command line, a sync tool, an editor). Every save is
// a change applied to the file as it is now: when it changed since it was read, it is read
// again and the changes made here since are put on top of it, each row found by its content.
// Only a whole file is read so: one whose writer is still at work is left for later.
class EventsFile {
public:
    static constexpr char kFileName[] = "Events.dat";
    // How long a reader waits for another program to finish writing the file.
    static constexpr std::chrono::milliseconds kWholeFilePatience{10000};

    // What catchUp() found.
    enum class Reading {
        Current,   // the file is as this object last read or wrote it
        Merged,    // read again, with the changes made here on top
        NotWhole,  // another program is still writing it, its count and keys disagree, or
                   // it cannot be read as events
    };

    EventsFile(QString path, EventList& list, Settings& settings);

    const QString& path() const { return m_path; }
    QString backupPath() const { return m_path + QStringLiteral(".bak"); }

    // Replaces the list and the settings with the file's content; a missing file leaves the
    // list as it is and starts the settings at their defaults. Only a whole file is taken:
    // one whose writer is still at work leaves both as they are (a list never read stays
    // empty) and nothing is saved until catchUp() reads it whole.
    Reading load();
    // load(), then while the file is not whole and `waitAgain` (which pauses) says to go on,
    // reads it again.
    Reading loadWhole(const std::function<bool()>& waitAgain);
    // Reads the file as it is, whole or not: missing keys take their defaults. What was not
    // read whole is kept as the backup by the first save. For a file that stayed as it is
    // longer than any writer pauses, which a person may have made so by hand. True when it
    // was whole after all.
    bool loadAsItIs();
    // Rewrites every event and setting, numbering the events 1..N, over the file as it is now
    // (catchUp() first, and again should another writer replace the file meanwhile). While the
    // file is not whole nothing is written: the changes stay in the list until a later
    // catchUp() finds it whole, or giveUpWaiting() is called. False when nothing was written.
    bool save();
    // A save only when the list or the settings differ from what the file holds.
    void saveIfChanged();
    // Reads the file again if another program changed it, keeping the changes made here.
    Reading catchUp();
    // The file stays unreadable: the list on screen is kept, and the next save keeps the other
    // program's file as the backup before it writes.
    void giveUpWaiting();
    // The list or the settings hold changes the file has not got.
    bool hasUnsavedChanges() const;
    // True when the file is no longer the one this object last read or wrote: another program
    // replaced or changed it.
    bool changedOnDisk() const;
    // Writes now: a file that cannot be read whole is kept as the backup first, and one that
    // another program keeps replacing is written at the last attempt all the same. For the end
    // of the program, which cannot wait for another writer.
    void saveNow();
    // Told of the changes made here that a merge could not apply.
    void setUnappliedHandler(std::function<void(std::vector<UnappliedChange>)> handler)
    {
        m_unappliedHandler = std::move(handler);
    }

    // Run right before a save puts its new file in place: where a test has another program
    // write at that moment.
    void setBeforeReplace(std::function<void()> hook) { m_beforeReplace = std::move(hook); }

private:
    enum class WhenNotWhole { Wait, GiveUp };
    enum class Taking { WholeOnly, AsItIs };
    Reading read(Taking taking);
    Reading readFrom(const QString& stamp, Taking taking);
    void awaitWholeFile(const QString& stamp);
    void readRows(const IniFile& ini, long long count, const char* pendingDefault);
    void convertFrom(const IniFile& ini);
    // False when nothing was written: the file is not whole (and `whenNotWhole` is Wait),
    // or another program kept replacing it.
    bool write(WhenNotWhole whenNotWhole);
    void fill(IniFile& ini);
    void keepUnreadFile();
    void rememberSaved();

    QString m_path;
    EventList& m_list;
    Settings& m_settings;
    // After a load that stopped part-way the file holds more than the program read, so the
    // next save keeps it as a backup first.
    bool m_loadFailed = false;
    // The file as last read or written here: size, modification and status-change times.
    QString m_stamp;
    // The file as catchUp() last found it not whole.
    QString m_notWholeStamp;
    // The rows and settings as last read or written, in the list's places: what the changes
    // made here since are measured against.
    // Nothing to merge with until the file was loaded or written once.
    bool m_read = false;
    std::vector<EventRow> m_baseRows;
    Settings m_baseSettings;
    std::function<void(std::vector<UnappliedChange>)> m_unappliedHandler;
    std::function<void()> m_beforeReplace;
};

}  // namespace vorundix
