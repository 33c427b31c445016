#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <string>

#include "events/event_entry.h"
#include "events/repeat_request.h"

namespace vorundix {

enum class CommandKind { Help, Version, List, Due, Add, Export, Import, SyncSetup, Sync };

struct Command {
    CommandKind kind = CommandKind::Help;
    std::optional<QDate> day;  // --due: the day asked for; none means today
    EventEntry entry;          // --add
    // --add: the repeat and the first year asked for, checked against the day the command is
    // applied on, which only then is known.
    RepeatRequest repeat;
    std::optional<int> sinceYear;
    bool birthday = false;
    QString file;    // --export, --import
    QString server;  // --sync-setup: the address as given
    QString user;
};

struct ParsedCommand {
    std::optional<Command> command;
    std::string usageError;  // why the arguments make no command
};

// The command that the arguments (the program's name left out) ask for.
ParsedCommand parseCommand(const QStringList& arguments);

// Commands that change the events go through the running copy, or take its lock.
bool changesEvents(CommandKind kind);

// An address a sync can be set up with: http or https, with a host, without a user or password
// in it. (The client refuses plain http to another computer, with its reason, when it is used.)
bool isSyncAddress(const QUrl& url);

}  // namespace vorundix
