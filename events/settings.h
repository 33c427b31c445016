#pragma once

#include <cstdint>
#include <string>

namespace vorundix {

// The settings kept beside the events; empty, 0 and 0 until a file is loaded.
struct Settings {
    static constexpr uint32_t kDefaultCheckInterval = 3600000;  // one hour
    static constexpr char kDefaultSound[] = "AttentionM.wav";
    static constexpr uint32_t kDefaultPendingDuration = 4;  // until the next window

    // What a first run starts with, and a load keeps wherever the file says nothing.
    static Settings defaults()
    {
        return {kDefaultCheckInterval, kDefaultSound, kDefaultPendingDuration};
    }

    uint32_t checkInterval = 0;    // milliseconds between checks for pending events
    std::string attentionSound;    // wave file name, empty for none
    uint32_t pendingDuration = 0;  // display-duration choice 1..4 of the still-pending window
    // Added settings, each in a section of its own; on unless the file says "0".
    bool showMissed = true;         // catch up reminders missed while the program was off
    bool showNotifications = true;  // reminders as desktop notifications too

    bool operator==(const Settings&) const = default;
};

}  // namespace vorundix
