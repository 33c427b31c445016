#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

#include "events/event_row.h"
#include "sync/sync_state.h"

// Words of the sync, as names and comments in this folder use them:
// - here, local: this computer's list (Events.dat); there, remote: the calendar on the server.
// - sent / received: a change carried from the list to the server / from the server to the
//   list; left there: a server event the list cannot hold, named in the result.
// - the state: what both sides held at the end of the last sync (Events.sync.json), against
//   which each side's changes are found; the record: when the last sync ended and how.
// - an identity (uid): the name the server knows an event by, kept with its row; content: the
//   row's fields in the form both sides are compared in.
// - a conflict, or own copy: an event changed on both sides; the server's version is taken
//   and this computer's kept beside it as a copy.
// - paired: a row and a server event new on both sides and alike, kept as one.
// - the driver: SyncScheduler, which runs every sync, the command line's and the running
//   copy's; the engine: CalendarSync in the module, which talks to the server.

namespace vorundix {

// What a sync asks of the list: the program holds the list, the sync module holds the network.
// Only rows, texts and counts cross between them, so the module can be loaded only when an
// account is set up.

// A change the server asks of the list. `expected` is the row's content (syncContent) as the
// sync saw it, empty for none: a row changed here meanwhile is left alone, and the next sync
// meets both changes.
struct ListChange {
    enum class Kind {
        Take,     // the row with `uid` becomes `row` (identity and all), or `row` is added when
                  // there is none and none was expected
        Remove,   // the row with `uid` goes
        AddCopy,  // `row` is this computer's version of an event changed on both sides
    };
    Kind kind;
    std::string uid;
    EventRow row;
    std::string expected;
};

struct SyncRequest {
    QUrl calendar;
    std::vector<EventRow> rows;  // every row with an identity of its own
    SyncState state;             // as left by the last sync
    QDate today;
    char separator = '-';  // the date texts' separator on this computer
    QDateTime stamp;       // the moment of the sync, written into the events sent
};

struct SyncReport {
    // Unreachable: tried again later; Refused: the server said no (a login, a right);
    // Failed: this computer could not carry it out (a file not written).
    enum class Outcome { Done, Unreachable, Refused, Failed };
    Outcome outcome = Outcome::Done;
    QString error;  // why it did not end, for the user; never holds the password
    int sent = 0, received = 0, conflicts = 0;
    QStringList leftThere;            // what the list cannot hold, each with its reason
    QStringList keptHere;             // events not sent or not removed there, each with its reason
    std::vector<ListChange> changes;  // to apply even when the sync broke off
    SyncState state;                  // what both sides hold after the steps carried out
    int requests = 0;

    bool ok() const { return outcome == Outcome::Done; }
};

// A calendar of the user's that holds events.
struct SyncCalendar {
    QUrl url;
    QString name;
};

// What checking an account found.
struct AccountCheck {
    SyncReport::Outcome outcome = SyncReport::Outcome::Done;
    QString error;
    QList<SyncCalendar> calendars;  // the user's calendars that hold events
    SyncCalendar chosen;            // the address's own calendar, or the one named Vorundix
    bool made = false;              // `chosen` was made for the list
    QString passwordNote;           // where the password is kept, when not the secret store

    bool ok() const { return outcome == SyncReport::Outcome::Done; }
};

// The calendar a list gets when the user names none.
inline constexpr char kSyncCalendarName[] = "Vorundix";

// The sync's side: the server and the password.
class SyncService {
public:
    using Reported = std::function<void(const SyncReport&)>;
    virtual ~SyncService() = default;

    // One sync with the calendar; answers once, asynchronously.
    virtual void sync(const SyncRequest& request, Reported done) = 0;
};

// The module that holds the network and the secret store, loaded only once an account is set
// up, so that a program without one starts as fast as before.
class SyncModule : public SyncService {
public:
    using Checked = std::function<void(const AccountCheck&)>;
    using Forgotten = std::function<void(const QString& error)>;

    // The account the next syncs use; its password is read from where checkAccount kept it.
    virtual void setAccount(const QUrl& server, const QString& user) = 0;
    // Logs in, finds the user's calendars and chooses one (the address's own, else the one
    // named Vorundix, made when there is none), and keeps the password.
    virtual void checkAccount(const QUrl& server, const QString& user, const QString& password,
                              Checked done) = 0;
    // Removes the password kept for the account; `done` hears why it could not be, or nothing.
    // A sync under way keeps its connection to the end.
    virtual void forgetPassword(const QUrl& server, const QString& user, Forgotten done) = 0;
};

// The module's file (lib<name>.so) and the function that makes its one SyncModule, given the
// folder where a password is kept when no secret store answers.
inline constexpr char kSyncModuleName[] = "vorundix-sync";
inline constexpr char kSyncModuleEntry[] = "vorundixMakeSyncModule";
using MakeSyncModule = SyncModule* (*)(const QString& passwordFolder);

}  // namespace vorundix
