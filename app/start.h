#pragma once

#include <QStringList>

namespace vorundix {

class Platform;

// The whole run: one copy only (its lock in the first usable of `lockFolders`), the windows,
// the event loop. Returns the exit code.
int runVorundix(Platform& platform, const QStringList& lockFolders);

}  // namespace vorundix
