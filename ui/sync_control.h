#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace vorundix {

// What a window is shown of the sync account: never the password.
struct SyncAccountView {
    bool setUp = false;
    QString server;  // as the user gave it
    QString user;
    QString calendarName;
    // The calendars the last check in this run found, by name, and which of them the list is
    // kept in (-1 for none); empty until the account is checked.
    QStringList calendars;
    int chosen = -1;
    QDateTime lastSync;  // invalid for never
    QString lastResult;
    QString trouble;  // empty while the server is reached
};

// How a check of an account went. On success the account is kept with the calendar chosen.
struct SyncCheckView {
    bool ok = false;
    QString error;
    QStringList calendars;  // by name, in the order chooseSyncCalendar counts them
    int chosen = -1;
    bool made = false;     // the chosen calendar was made for the list
    QString passwordNote;  // where the password is kept, when not the secret store
};

using SyncChecked = std::function<void(const SyncCheckView& check)>;
using SyncDone = std::function<void(const QString& result, bool ok)>;

// `done`, called only while `receiver` is there: a window closed meanwhile hears nothing.
template <class... Args>
std::function<void(Args...)> boundTo(QObject* receiver, std::function<void(Args...)> done)
{
    return [receiver = QPointer<QObject>(receiver), done = std::move(done)](Args... given) {
        if (receiver)
            done(given...);
    };
}

// The sync, as a window reaches it: the account, its check, the calendar chosen, syncs and
// their end. Each answer is bound to a `receiver`: one that is gone by then hears nothing.
class SyncControl {
public:
    virtual ~SyncControl() = default;

    // The sync account, read anew.
    virtual SyncAccountView account() const = 0;
    // Checks the account and keeps it when it works; `done` is told later, or at once when the
    // check cannot start. The password is never kept by the caller.
    virtual void checkAccount(const QString& server, const QString& user, const QString& password,
                              QObject* receiver, SyncChecked done) = 0;
    // One of the calendars the last check found, by its place in that list; the list is synced
    // with it at once. Throws when the account cannot be written.
    virtual void chooseCalendar(int index) = 0;
    // A sync now, or right after the one that runs; `done` hears its result.
    virtual void syncNow(QObject* receiver, SyncDone done) = 0;
    // Calls `ended` after every sync, whoever asked for it, for as long as `receiver` lives.
    virtual void followSyncs(QObject* receiver, std::function<void()> ended) = 0;
    // No more syncs: the account and its password go, the events stay on both sides. `done`
    // hears why the password stayed, if it did. Throws when the account cannot be removed.
    virtual void stopSyncing(QObject* receiver, SyncDone done) = 0;
};

}  // namespace vorundix
