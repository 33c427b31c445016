#pragma once

#include <cstdint>

namespace vorundix {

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
