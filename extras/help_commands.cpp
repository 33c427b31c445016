/*
 * Translates between window help topics, the program's numbered help commands and viewer requests.
 */
#include "extras/help_commands.h"

namespace vorundix {

uint16_t helpCommand(HelpTopic topic)
{
    switch (topic) {
    case HelpTopic::Contents: return HELP_CONTENTS;
    case HelpTopic::Index: return HELP_KEY;
    case HelpTopic::Context: return HELP_CONTEXT;
    case HelpTopic::Close: return HELP_QUIT;
    }
    // Reached only by a topic value outside the enumerators.
    return HELP_CONTENTS;
}

HtmlHelpRequest mapHelpCommand(uint16_t command, int32_t data)
{
    // For example, (8, 42) gives {HelpContext, 42}, and an unknown 5 gives {DisplayTopic, 0}; quit
    // and contents drop the data.
    switch (command) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP: return {HtmlHelpCommand::HelpContext, data};
    case HELP_QUIT: return {HtmlHelpCommand::CloseAll, 0};
    case HELP_CONTENTS: return {HtmlHelpCommand::DisplayToc, 0};
    case HELP_FINDER: return {HtmlHelpCommand::DisplayTopic, data};
    case HELP_KEY: return {HtmlHelpCommand::DisplayIndex, data};
    default: return {HtmlHelpCommand::DisplayTopic, 0};
    }
}

}  // namespace vorundix
