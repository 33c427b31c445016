#include "extras/help_commands.h"

#include "ui/window_requests.h"

namespace vorundix {

HtmlHelpRequest mapHelpCommand(uint16_t command, int32_t data)
{
    switch (command) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
        return {HtmlHelpCommand::HelpContext, data};
    case HELP_QUIT:
        return {HtmlHelpCommand::CloseAll, 0};
    case HELP_CONTENTS:
        return {HtmlHelpCommand::DisplayToc, 0};
    case HELP_FINDER:
        return {HtmlHelpCommand::DisplayTopic, data};
    case HELP_KEY:
        return {HtmlHelpCommand::DisplayIndex, data};
    default:
        return {HtmlHelpCommand::DisplayTopic, 0};
    }
}

}  // namespace vorundix
