#pragma once

#include <cstdint>
#include <string>

namespace vorundix {

// The three settings kept beside the events; empty, 0 and 0 until a file is loaded.
struct Settings {
    uint32_t CheckInterval = 0;     // milliseconds between checks for pending events
    std::string AttentionSound;     // wave file name, empty for none
    uint32_t PendingDuration = 0;   // display-duration choice 1..4 of the still-pending window
};

}  // namespace vorundix
