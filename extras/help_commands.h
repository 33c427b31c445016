#pragma once

#include <cstdint>

#include "ui/window_requests.h"

namespace vorundix {

// The help requests, numbered as the help commands the program has always sent; `data` of a
// context request is the topic number.
inline constexpr uint16_t HELP_CONTEXT = 1;
inline constexpr uint16_t HELP_QUIT = 2;
inline constexpr uint16_t HELP_CONTENTS = 3;
inline constexpr uint16_t HELP_CONTEXTPOPUP = 8;
inline constexpr uint16_t HELP_FINDER = 11;
inline constexpr uint16_t HELP_KEY = 257;

// The help command a window's request is sent as.
uint16_t helpCommand(HelpTopic topic);

// What the help viewer is asked to do, numbered as the commands of the viewer it stands in for.
enum class HtmlHelpCommand : uint32_t {
    DisplayTopic = 0,  // the default topic
    DisplayToc = 1,
    DisplayIndex = 2,
    HelpContext = 15,  // a topic by context number
    CloseAll = 18,
};

struct HtmlHelpRequest {
    HtmlHelpCommand command;
    int32_t data;
    bool operator==(const HtmlHelpRequest&) const = default;
};

// The viewer request for one of the program's help requests; unknown ones show the default
// topic.
HtmlHelpRequest mapHelpCommand(uint16_t command, int32_t data);

}  // namespace vorundix
