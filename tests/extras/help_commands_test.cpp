/*
 * Checks mapHelpCommand, which turns a command number and its data into an HtmlHelpRequest:
 * context and context-popup keep their data, quit and contents set it to 0, finder and key pass it
 * on, and any other command, such as 4 or 0xFFFF, becomes DisplayTopic with 0.
 */
#include <gtest/gtest.h>

#include "extras/help_commands.h"
#include "ui/window_requests.h"

using namespace vorundix;

namespace {

TEST(HelpCommandsTest, EachRequestMapsToItsViewerCommand)
{
    struct Case {
        uint16_t command;
        int32_t data;
        HtmlHelpRequest expected;
    };
    const Case cases[] = {
        {HELP_CONTEXT, 70, {HtmlHelpCommand::HelpContext, 70}},
        {HELP_QUIT, 5, {HtmlHelpCommand::CloseAll, 0}},
        {HELP_CONTENTS, 9, {HtmlHelpCommand::DisplayToc, 0}},
        {HELP_CONTEXTPOPUP, 40, {HtmlHelpCommand::HelpContext, 40}},
        {HELP_FINDER, 3, {HtmlHelpCommand::DisplayTopic, 3}},
        {HELP_KEY, 7, {HtmlHelpCommand::DisplayIndex, 7}},
        {4, 7, {HtmlHelpCommand::DisplayTopic, 0}},
        {0xFFFF, -1, {HtmlHelpCommand::DisplayTopic, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapHelpCommand(c.command, c.data), c.expected) << c.command;
    EXPECT_EQ(uint32_t(HtmlHelpCommand::HelpContext), 15u);
    EXPECT_EQ(uint32_t(HtmlHelpCommand::CloseAll), 18u);
}

}  // namespace
