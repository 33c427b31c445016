#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vorundix {

// Items of the Options window's three groups and the settings they stand for.
inline constexpr std::array<uint32_t, 6> kCheckIntervalChoices = {600000,  1800000,  3600000,
                                                                  7200000, 10800000, 21600000};
inline constexpr int kNoSoundItem = 0;
inline constexpr int kCustomSoundItem = 4;
// Items 1 to 3 are the built-in sounds, stored by their bare names.
inline constexpr std::array<const char*, 3> kBuiltInSounds = {"AttentionM.wav", "AttentionF.wav",
                                                              "Solfami.wav"};
inline constexpr int kDurationChoices = 4;

// The item matching a setting, or -1 when none does.
int checkIntervalItem(uint32_t checkInterval);
int durationItem(uint32_t pendingDuration);
// "No Sound" for an empty name, a built-in item for its exact name, else "Custom Sound".
int soundItem(const std::string& attentionSound);
// The built-in file name of items 1 to 3.
std::string builtInSoundName(int item);

}  // namespace vorundix
