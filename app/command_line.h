#pragma once

#include <QStringList>

class QTextStream;

namespace vorundix {

// Exit codes of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;

// True when the arguments ask for a command rather than the program's windows: the first
// argument is an option of ours ("--..."). Qt's own options (such as -platform) start the
// windows as before.
bool isCommand(const QStringList& arguments);

// Carries out a command without a display: --help, --version. Returns the exit code.
int runCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace vorundix
