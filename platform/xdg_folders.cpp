/*
 * Reads XDG base-directory variables, keeps only absolute paths, and falls back to folders under
 * the home directory or to given defaults.
 */
#include "platform/xdg_folders.h"

#include <QDir>

namespace vorundix {

namespace {

QString absoluteOrEmpty(const QString& path)
{
    return QDir::isAbsolutePath(path) ? path : QString();
}

}  // namespace

QString xdgHomeFolder(const char* variable, const QString& fallback)
{
    const QString value = absoluteOrEmpty(qEnvironmentVariable(variable));
    return value.isEmpty() ? QDir(QDir::homePath()).filePath(fallback) : value;
}

QStringList xdgFolders(const char* variable, const QStringList& fallback)
{
    QStringList folders;
    // Example: "/etc/xdg::conf" keeps only "/etc/xdg". An unset variable splits into one empty
    // entry, which is dropped, so the fallback is returned.
    for (const QString& folder : qEnvironmentVariable(variable).split(QLatin1Char(':'))) {
        if (!absoluteOrEmpty(folder).isEmpty())
            folders << folder;
    }
    return folders.isEmpty() ? fallback : folders;
}

QString programConfigFolder()
{
    return QDir(xdgHomeFolder("XDG_CONFIG_HOME", QStringLiteral(".config")))
        .filePath(QStringLiteral("vorundix"));
}

QString xdgRuntimeFolder() { return absoluteOrEmpty(qEnvironmentVariable("XDG_RUNTIME_DIR")); }

}  // namespace vorundix
