#pragma once

#include <QString>
#include <QStringList>

namespace vorundix {

// Where the program's own files of a kind ("sounds", "help") are looked for, in order: beside
// the executable, in the share folder of the prefix it was installed into (wherever that
// prefix is now), and where the build meant to install them.
QStringList dataDirectories(const QString& executableDir, const QString& kind);

}  // namespace vorundix
