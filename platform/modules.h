#pragma once

#include <QString>
#include <QStringList>

namespace vorundix {

// Where the program's modules are looked for, in order: beside the executable (a build), in the
// library folder of the prefix it was installed into, and where the build meant to install them.
QStringList moduleDirectories(const QString& executableDir);

// The address of `function` in the module `name` (lib<name>.so) of the first of those folders
// that has it; null when none does. The module stays loaded for the rest of the run.
void* resolveModuleFunction(const QString& executableDir, const QString& name,
                            const char* function);

}  // namespace vorundix
