#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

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

}  // namespace vorundix
