#include "exchange/apply_command.h"

#include <algorithm>

#include "events/date_text.h"
#include "events/repeat_text.h"
#include "events/row_repeat.h"
#include "exchange/command_arguments.h"
#include "exchange/icalendar_import.h"

namespace vorundix {

namespace {

CommandOutcome refused(const std::string& why)
{
    return {kExitRefused, {}, "vorundix: " + why + "\n"};
}

// The first year asked for, or why it cannot be.
std::optional<std::string> takeSince(const Command& c, QDate today, EventEntry& e)
{
    if (!c.sinceYear) {
        if (c.birthday)
            return std::string("--birthday needs --since and the year of birth");
        return std::nullopt;
    }
    if (auto why = checkSince(e, *c.sinceYear, today))
        return why;
    e.since = SinceYear{*c.sinceYear, c.birthday}.text();
    return std::nullopt;
}

// The rule asked for, worked out on the day the command is applied, or why it cannot be.
std::optional<std::string> takeRule(const Command& c, QDate today, EventEntry& e)
{
    const RepeatOutcome outcome = repeatRuleFor(e, c.repeat, today);
    if (!outcome.error.empty())
        return outcome.error;
    if (!outcome.rule)
        return std::nullopt;
    e.repeatRule = outcome.rule->text();
    if (e.day.empty())  // a weekday of the month or its last day: the day its row shows
        e.day = classifyDateText(nearestDateText(*outcome.rule, today, '-')).dayText;
    return std::nullopt;
}

CommandOutcome add(const Command& c, EventList& list, EventsFile& events, char separator,
                   QDate today)
{
    EventEntry entry = c.entry;
    if (auto why = takeRule(c, today, entry))
        return refused(*why);
    if (auto why = takeSince(c, today, entry))
        return refused(*why);
    return addEvent(list, events, entry, separator, today);
}

}  // namespace

CommandOutcome applyCommand(const QStringList& arguments, const QByteArray& file, EventList& list,
                            EventsFile& events, char separator, const ProgressReport& progress,
                            QDate today)
{
    const ParsedCommand parsed = parseCommand(arguments);
    if (!parsed.command || !changesEvents(parsed.command->kind))
        return {kExitUsage, {}, "vorundix: not a command that changes events\n"};
    if (parsed.command->kind == CommandKind::Add)
        return add(*parsed.command, list, events, separator, today);
    return importEvents(list, events, readCalendar(file), separator, progress, today);
}

}  // namespace vorundix
