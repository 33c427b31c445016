/*
 * Stores passwords in a JSON file inside a given folder, as an object whose "passwords" array
 * holds one service, account and password entry per key. find, put and take each reload the file
 * through load, which refuses links, non-files and files owned by another user, and which marks
 * damaged JSON and files open to group or others. Every write goes through save: it makes the
 * folder for the owner alone and replaces the file as a whole, with owner-only permissions.
 * Removing the last entry deletes the file.
 */
#include "sync/keychain/password_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <unistd.h>

namespace vorundix {

namespace {

constexpr char kPasswords[] = "passwords";
constexpr char kService[] = "service";
constexpr char kAccount[] = "account";
constexpr char kPassword[] = "password";

constexpr QFileDevice::Permissions kFileForUser = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kFolderForUser =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kForOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// A plain scan that returns the first entry matching both service and account, or -1 when none
// does.
qsizetype indexOf(const QJsonArray& entries, const PasswordKey& key)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        if (entry.value(kService).toString() == key.service &&
            entry.value(kAccount).toString() == key.account)
            return i;
    }
    return -1;
}

}  // namespace

// The folder is made absolute once, so later changes of the working folder do not move the file.
PasswordFile::PasswordFile(const QString& folder)
    : m_folder(QDir(folder).absolutePath()), m_path(QDir(m_folder).filePath(kPasswordFileName))
{
}

PasswordFile::Loaded PasswordFile::load() const
{
    const QFileInfo info(m_path);
    Loaded loaded;
    // A missing file is no error, just no entries; a dangling link does not exist but is still a
    // link, so it falls through to the refusal below.
    if (!info.exists() && !info.isSymLink())
        return loaded;
    // A link or another user's file could show anyone's password to us, or ours to them.
    if (info.isSymLink() || !info.isFile() || info.ownerId() != ::geteuid()) {
        loaded.error = QStringLiteral("%1 is not a plain file of your own, so it was not used.")
                           .arg(shown(m_path));
        return loaded;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.error =
            QStringLiteral("%1 could not be read: %2").arg(shown(m_path), file.errorString());
        return loaded;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Valid JSON that is not an object counts as damaged too; damaged lets put start over, while
    // find and take refuse.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        loaded.error = QStringLiteral("%1 is damaged, so the passwords in it cannot be read.")
                           .arg(shown(m_path));
        loaded.damaged = true;
        return loaded;
    }
    // A missing or non-array "passwords" value gives an empty list.
    loaded.entries = document.object().value(kPasswords).toArray();
    // Only find refuses an exposed file; put rewrites it owner-only, which is how entering the
    // password again mends it.
    loaded.exposed = info.permissions().testAnyFlags(kForOthers);
    return loaded;
}

PasswordFile::Found PasswordFile::find(const PasswordKey& key) const
{
    const Loaded loaded = load();
    if (!loaded.error.isEmpty())
        return {std::nullopt, loaded.error};
    if (loaded.exposed)
        return {std::nullopt,
                QStringLiteral("%1 can be opened by other users, so the password in it was not "
                               "used. Enter the password again to keep it where only you can "
                               "read it.")
                    .arg(shown(m_path))};
    const qsizetype index = indexOf(loaded.entries, key);
    // No entry gives neither a password nor an error, which tells it apart from a refusal.
    if (index < 0)
        return {};
    return {loaded.entries.at(index).toObject().value(kPassword).toString(), {}};
}

QString PasswordFile::put(const PasswordKey& key, const QString& password)
{
    Loaded loaded = load();
    // A damaged file is overwritten with only the new entry, so the unreadable passwords are lost;
    // a link, a foreign file or a read failure stops the write.
    if (!loaded.error.isEmpty() && !loaded.damaged)
        return loaded.error;
    const QJsonObject entry{
        {kService, key.service}, {kAccount, key.account}, {kPassword, password}};
    const qsizetype index = indexOf(loaded.entries, key);
    // Replacing in place keeps one entry per key.
    if (index < 0)
        loaded.entries.append(entry);
    else
        loaded.entries.replace(index, entry);
    return save(loaded.entries);
}

QString PasswordFile::take(const PasswordKey& key)
{
    Loaded loaded = load();
    if (!loaded.error.isEmpty())
        return loaded.error;
    const qsizetype index = indexOf(loaded.entries, key);
    // An absent key writes nothing and reports no error.
    if (index < 0)
        return {};
    loaded.entries.removeAt(index);
    // An empty list deletes the file instead of saving an empty array.
    if (!loaded.entries.isEmpty())
        return save(loaded.entries);
    QFile file(m_path);
    if (!file.remove())
        return QStringLiteral("%1 could not be removed: %2").arg(shown(m_path), file.errorString());
    return {};
}

QString PasswordFile::save(const QJsonArray& entries) const
{
    if (!makeFolder())
        return QStringLiteral("The folder %1 could not be made.").arg(shown(m_folder));
    QSaveFile file(m_path);
    // For the user alone before the first byte: the new file starts with the old one's mode.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.setPermissions(kFileForUser) &&
        file.write(QJsonDocument(QJsonObject{{kPasswords, entries}}).toJson()) >= 0 &&
        file.commit();
    // The chain stops at the first step that fails; QSaveFile commits only at the end, so a failed
    // write leaves the old file as it was.
    if (!written)
        return QStringLiteral("%1 could not be written: %2").arg(shown(m_path), file.errorString());
    return {};
}

bool PasswordFile::makeFolder() const
{
    // An existing folder is used as it is, whatever its permissions.
    if (QFileInfo(m_folder).isDir())
        return true;
    // The parents as the system makes them; the folder itself for the user alone.
    return QDir().mkpath(QFileInfo(m_folder).absolutePath()) &&
           QDir().mkdir(m_folder, kFolderForUser);
}

}  // namespace vorundix
