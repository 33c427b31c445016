/*
 * Keeps the sync account in an INI file in the configuration folder, and the record of the last
 * sync in a second INI file beside the sync state, both through QSettings. Account writes and
 * removals throw writeError when they fail, while last-sync records are written and removed
 * without reporting failure. Each last-sync record names its calendar, so readLastSync ignores a
 * record once the account points to another calendar.
 */
#include "sync/sync_account.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "sync/sync_service.h"
#include "platform/app_error.h"

namespace vorundix {

namespace {

namespace key {
constexpr char kServer[] = "Account/Server";
constexpr char kUser[] = "Account/User";
constexpr char kCalendar[] = "Account/Calendar";
constexpr char kCalendarName[] = "Account/CalendarName";
// These live in the "LastSync" group; writeSyncAccount removes that whole group from the account
// file.
constexpr char kLastCalendar[] = "LastSync/Calendar";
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

}  // namespace

void keepCheckedAccount(const QString& configFolder, const QUrl& server, const QString& user,
                        const AccountCheck& check)
{
    // Only the calendar the check chose is kept, with the server and user as given, and all four
    // fields are replaced.
    writeSyncAccount(configFolder, {server, user, check.chosen.url, check.chosen.name});
}

void forgetSyncAccount(const QString& configFolder)
{
    QFile file(pathIn(configFolder));
    // A missing file counts as already forgotten; only a removal that fails throws.
    if (file.exists() && !file.remove())
        throw writeError(file.fileName().toStdString());
}

SyncAccount readSyncAccount(const QString& configFolder)
{
    // A missing file reads as empty values, so the calendar URL is invalid and isSetUp() is false.
    const QSettings settings(pathIn(configFolder), QSettings::IniFormat);
    return {QUrl(text(settings, key::kServer)), text(settings, key::kUser),
            QUrl(text(settings, key::kCalendar)), text(settings, key::kCalendarName)};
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
        // an older copy kept the last sync here
        settings.remove(QStringLiteral("LastSync"));
        // Flushing before the status check makes a failed write show up here as a throw, not
        // silently when settings is destroyed.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            throw writeError(path.toStdString());
    }
}

QString lastSyncPath(const QString& statePath)
{
    return QFileInfo(statePath).dir().filePath(QString::fromLatin1(kLastSyncFileName));
}

LastSync readLastSync(const QString& path, const QUrl& calendar)
{
    const QSettings settings(path, QSettings::IniFormat);
    // Without a record the stored URL is empty and differs from a valid calendar, so this gives an
    // invalid time and an empty result.
    if (QUrl(text(settings, key::kLastCalendar)) != calendar)
        return {calendar, {}, {}};
    return {calendar, QDateTime::fromString(text(settings, key::kLastSync), Qt::ISODate),
            text(settings, key::kLastResult)};
}

void recordLastSync(const QString& path, const LastSync& record)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QLatin1String(key::kLastCalendar), record.calendar.toString());
    // Written as ISO text to match the fromString read; an invalid time is stored as an empty
    // string and reads back invalid.
    settings.setValue(QLatin1String(key::kLastSync), record.when.toString(Qt::ISODate));
    settings.setValue(QLatin1String(key::kLastResult), record.result);
}

// The result of the removal is ignored.
void forgetLastSync(const QString& path) { QFile::remove(path); }

}  // namespace vorundix
