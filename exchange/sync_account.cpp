/*
 * Keeps the sync account in sync.ini in the configuration folder through QSettings in INI format.
 * readSyncAccount turns missing or unreadable keys into empty or invalid values, which isSetUp
 * reports as no account. writeSyncAccount writes all six keys and throws writeError when the
 * folder or file cannot be written. keepCheckedAccount and recordLastSync each read the file,
 * change the account and write it back, and forgetSyncAccount deletes the file.
 */
#include "exchange/sync_account.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include "exchange/sync_service.h"
#include "platform/app_error.h"

namespace vorundix {

namespace {

namespace key {
// The slash puts each key under an [Account] or [LastSync] group of the INI file.
constexpr char kServer[] = "Account/Server";
constexpr char kUser[] = "Account/User";
constexpr char kCalendar[] = "Account/Calendar";
constexpr char kCalendarName[] = "Account/CalendarName";
constexpr char kLastSync[] = "LastSync/Time";
constexpr char kLastResult[] = "LastSync/Result";
}  // namespace key

QString pathIn(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(kSyncAccountFileName));
}

QString text(const QSettings& settings, const char* name)
{
    return settings.value(QLatin1String(name)).toString();
}

// The account after a check chose its calendar. Another calendar is another list: the last
// sync's record stays only with the same one.
SyncAccount checkedAccount(const SyncAccount& before, const QUrl& server, const QString& user,
                           const AccountCheck& check)
{
    // Choosing a different calendar URL clears the record: lastSync becomes invalid and lastResult
    // empty.
    const bool same = before.calendar == check.chosen.url;
    return {server,
            user,
            check.chosen.url,
            check.chosen.name,
            same ? before.lastSync : QDateTime(),
            same ? before.lastResult : QString()};
}

}  // namespace

bool isSyncAddress(const QUrl& url)
{
    // The scheme is lower-cased, so HTTPS is accepted; userInfo holds both a user name and a
    // password.
    const QString scheme = url.scheme().toLower();
    // A password in the address would be kept in the clear with it.
    return url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

void keepCheckedAccount(const QString& configFolder, const QUrl& server, const QString& user,
                        const AccountCheck& check)
{
    writeSyncAccount(configFolder,
                     checkedAccount(readSyncAccount(configFolder), server, user, check));
}

void forgetSyncAccount(const QString& configFolder)
{
    QFile file(pathIn(configFolder));
    // A file that is already gone is not an error.
    if (file.exists() && !file.remove())
        throw writeError(file.fileName().toStdString());
}

SyncAccount readSyncAccount(const QString& configFolder)
{
    const QSettings settings(pathIn(configFolder), QSettings::IniFormat);
    // A missing or non-ISO time gives an invalid QDateTime, read as never synced.
    return {QUrl(text(settings, key::kServer)),
            text(settings, key::kUser),
            QUrl(text(settings, key::kCalendar)),
            text(settings, key::kCalendarName),
            QDateTime::fromString(text(settings, key::kLastSync), Qt::ISODate),
            text(settings, key::kLastResult)};
}

void writeSyncAccount(const QString& configFolder, const SyncAccount& account)
{
    const QString path = pathIn(configFolder);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(configFolder))
        throw writeError(path.toStdString());
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QLatin1String(key::kServer), account.server.toString());
        settings.setValue(QLatin1String(key::kUser), account.user);
        settings.setValue(QLatin1String(key::kCalendar), account.calendar.toString());
        settings.setValue(QLatin1String(key::kCalendarName), account.calendarName);
        // An invalid lastSync is written as an empty string, which reads back as invalid.
        settings.setValue(QLatin1String(key::kLastSync), account.lastSync.toString(Qt::ISODate));
        settings.setValue(QLatin1String(key::kLastResult), account.lastResult);
        // sync() writes now, so status() can report a failed write before this function returns.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            throw writeError(path.toStdString());
    }
}

bool recordLastSync(const QString& configFolder, const QUrl& calendar, const QDateTime& when,
                    const QString& result)
{
    SyncAccount account = readSyncAccount(configFolder);
    // Nothing is written when no account is set up or it now names another calendar.
    if (!account.isSetUp() || account.calendar != calendar)
        return false;
    account.lastSync = when;
    account.lastResult = result;
    try {
        writeSyncAccount(configFolder, account);
    } catch (const AppError&) {
    }
    return true;
}

}  // namespace vorundix
