/*
 * Builds the ordered list of data folders for one kind of file, dropping repeats.
 */
#include "platform/install_paths.h"

#include <QDir>

#ifndef VORUNDIX_DATA_DIR
// Empty unless the build defines it; an empty value adds no third folder.
#define VORUNDIX_DATA_DIR ""
#endif

namespace vorundix {

QStringList dataDirectories(const QString& executableDir, const QString& kind)
{
    QStringList dirs = {executableDir};
    if (!executableDir.isEmpty())
        dirs << QDir::cleanPath(executableDir + QStringLiteral("/../share/vorundix/") + kind);
    const QString installed = QString::fromUtf8(VORUNDIX_DATA_DIR);
    if (!installed.isEmpty())
        dirs << QDir(installed).filePath(kind);
    dirs.removeDuplicates();
    return dirs;
}

}  // namespace vorundix
