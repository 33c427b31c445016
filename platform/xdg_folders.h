#pragma once

#include <QString>
#include <QStringList>

namespace vorundix {

// The user's base folder an XDG variable names, such as "XDG_DATA_HOME", else `fallback` under
// the home folder. An empty or relative value counts as unset, as the base directory rules say:
// it would otherwise put the events under whatever folder the program was started from.
QString xdgHomeFolder(const char* variable, const QString& fallback);

// The folders of a list variable ("XDG_CONFIG_DIRS"), relative entries left out; `fallback`
// when none is left.
QStringList xdgFolders(const char* variable, const QStringList& fallback);

// $XDG_CONFIG_HOME/vorundix: the sync account, and its password where no secret store answers.
QString programConfigFolder();

// $XDG_RUNTIME_DIR when it names an absolute folder; empty otherwise.
QString xdgRuntimeFolder();

}  // namespace vorundix
