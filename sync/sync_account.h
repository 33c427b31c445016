#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

namespace vorundix {

struct AccountCheck;

// The account a list is kept in step with, in the configuration folder: where, as whom, which
// calendar. Written only when the user changes it; never the password: that is in the secret
// store.
struct SyncAccount {
    QUrl server;  // as the user gave it: the server's or a calendar's address
    QString user;
    QUrl calendar;  // the calendar chosen, found from `server`
    QString calendarName;

    bool isSetUp() const { return calendar.isValid() && !user.isEmpty(); }
    bool operator==(const SyncAccount&) const = default;
};

// How the last sync of a list went, kept beside its sync state.
struct LastSync {
    QUrl calendar;
    QDateTime when;  // when it ended; invalid for never
    QString result;  // as the command line prints it
};

inline constexpr char kSyncAccountFileName[] = "sync.ini";
inline constexpr char kLastSyncFileName[] = "Events.sync-last.ini";
inline constexpr char kNoSyncModule[] = "the sync module (libvorundix-sync.so) could not be loaded";
inline constexpr char kNoSyncAccount[] = "no account is set up: vorundix --sync-setup URL USER";

// Keeps the account a check of `server` and `user` chose, over what the folder held. Throws
// "Unable to write to %s".
void keepCheckedAccount(const QString& configFolder, const QUrl& server, const QString& user,
                        const AccountCheck& check);

// No account from here on: the file goes. Throws "Unable to write to %s" when it stays.
void forgetSyncAccount(const QString& configFolder);

// Nothing set up where the file is missing or unreadable.
SyncAccount readSyncAccount(const QString& configFolder);
// Throws "Unable to write to %s".
void writeSyncAccount(const QString& configFolder, const SyncAccount& account);
// The record of the last sync beside the sync state at `statePath`.
QString lastSyncPath(const QString& statePath);
// The last sync with `calendar`; none (an invalid time) when there was none, or the last was
// with another calendar.
LastSync readLastSync(const QString& path, const QUrl& calendar);
// A record that cannot be written is left out: the sync itself is done.
void recordLastSync(const QString& path, const LastSync& record);
// No record from here on; best effort.
void forgetLastSync(const QString& path);

}  // namespace vorundix
