#pragma once

#include <QDateTime>
#include <QStringList>

#include <chrono>

#include "events/events_file.h"

class QTextStream;

namespace vorundix {

// True when the arguments ask for a command rather than the program's windows: the first
// argument is an option of ours ("--..."). Qt's own options (such as -platform) start the
// windows as before.
bool isCommand(const QStringList& arguments);

// What a command works on: the events file the program uses, the folders where the running
// copy keeps its lock, the date separator of new rows, and the moment.
struct CommandPlace {
    QString eventsPath;
    QStringList lockFolders;
    char separator = '/';
    QDateTime now;
    QString configFolder;   // the sync account, and a password no secret store took
    QString executableDir;  // where the sync module is looked for first
    // How long a command waits for another program to finish writing the events file.
    std::chrono::milliseconds wholeFilePatience = EventsFile::kWholeFilePatience;
};

// The user's own: the program's events file, its lock folders, the regional settings.
CommandPlace systemCommandPlace();

// Carries out a command without a display. Commands that change events go to the running copy
// when one runs, else take its lock and change the file themselves. Returns the exit code.
int runCommand(const QStringList& arguments, const CommandPlace& place, QTextStream& out,
               QTextStream& err);

}  // namespace vorundix
