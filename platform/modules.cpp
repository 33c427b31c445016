/*
 * Finds the program's loadable modules. It gives a fixed list of folders to search, and looks up
 * one function in the first lib<name>.so among them that exports it.
 */
#include "platform/modules.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#ifndef VORUNDIX_MODULE_SUBDIR
#define VORUNDIX_MODULE_SUBDIR "lib/vorundix"
#endif
#ifndef VORUNDIX_MODULE_DIR
#define VORUNDIX_MODULE_DIR ""
#endif

namespace vorundix {

QStringList moduleDirectories(const QString& executableDir)
{
    QStringList dirs = {executableDir};
    if (!executableDir.isEmpty())
        dirs << QDir::cleanPath(executableDir + QStringLiteral("/../") +
                                QString::fromUtf8(VORUNDIX_MODULE_SUBDIR));
    if (const QString installed = QString::fromUtf8(VORUNDIX_MODULE_DIR); !installed.isEmpty())
        dirs << installed;
    // removeDuplicates keeps each first occurrence, so the search order holds.
    dirs.removeDuplicates();
    return dirs;
}

void* resolveModuleFunction(const QString& executableDir, const QString& name, const char* function)
{
    const QString file = QStringLiteral("lib%1.so").arg(name);
    for (const QString& dir : moduleDirectories(executableDir)) {
        const QString path = QDir(dir).filePath(file);
        // Missing files are skipped before QLibrary tries to load them.
        if (!QFileInfo::exists(path))
            continue;
        QLibrary module(path);
        // A file without the function is passed over for the next folder.
        if (void* address = reinterpret_cast<void*>(module.resolve(function)))
            return address;  // QLibrary keeps it loaded
    }
    return nullptr;
}

}  // namespace vorundix
