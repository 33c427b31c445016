#pragma once

#include <QString>

namespace vorundix {

class Platform;

// The whole run: one copy only, the windows, the event loop. Returns the exit code.
int runVorundix(Platform& platform, const QString& lockFilePath);

}  // namespace vorundix
