#pragma once

#include <QStringList>

#include <chrono>

namespace vorundix {

class Platform;

// How long a start waits for the lock before it takes another copy for running: a command-line
// copy holds the lock while it saves.
inline constexpr std::chrono::seconds kLockPatience{10};

// The whole run: one copy only (its lock in the first usable of `lockFolders`), the windows,
// the event loop. Returns the exit code.
int runVorundix(Platform& platform, const QStringList& lockFolders,
                std::chrono::milliseconds lockPatience = kLockPatience);

}  // namespace vorundix
