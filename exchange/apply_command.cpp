#include "exchange/apply_command.h"

#include "exchange/command_arguments.h"
#include "exchange/icalendar_import.h"

namespace vorundix {

CommandOutcome applyCommand(const QStringList& arguments, const QByteArray& file, EventList& list,
                            EventsFile& events, char separator, const ProgressReport& progress)
{
    const ParsedCommand parsed = parseCommand(arguments);
    if (!parsed.command || !changesEvents(parsed.command->kind))
        return {kExitUsage, {}, "vorundix: not a command that changes events\n"};
    if (parsed.command->kind == CommandKind::Add)
        return addEvent(list, events, parsed.command->entry, separator);
    return importEvents(list, events, readCalendar(file), separator, progress);
}

}  // namespace vorundix
