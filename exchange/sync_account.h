#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

namespace vorundix {

struct AccountCheck;

// The account a list is kept in step with, in the configuration folder: where, as whom, which
// calendar, and how the last sync went. Never the password: that is in the secret store.
struct SyncAccount {
    QUrl server;  // as the user gave it: the server's or a calendar's address
    QString user;
    QUrl calendar;  // the calendar chosen, found from `server`
    QString calendarName;
    QDateTime lastSync;  // when the last sync ended; invalid for never
    QString lastResult;  // its result, as the command line prints it

    bool isSetUp() const { return calendar.isValid() && !user.isEmpty(); }
    bool operator==(const SyncAccount&) const = default;
};

inline constexpr char kSyncAccountFileName[] = "sync.ini";
inline constexpr char kNoSyncModule[] = "the sync module (libvorundix-sync.so) could not be loaded";
inline constexpr char kNoSyncAccount[] = "no account is set up: vorundix --sync-setup URL USER";

// An address a sync can be set up with: http or https, with a host, without a user or password
// in it. (The client refuses plain http to another computer, with its reason, when it is used.)
bool isSyncAddress(const QUrl& url);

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
// Notes when the last sync with `calendar` ended and how, while the account still names that
// calendar: one chosen meanwhile starts without a record. A record that cannot be written is left
// out: the sync itself is done. Returns whether the account names `calendar`.
bool recordLastSync(const QString& configFolder, const QUrl& calendar, const QDateTime& when,
                    const QString& result);

}  // namespace vorundix
