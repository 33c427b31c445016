/*
 * Maps stored settings to the Options window's radio item indexes and back: a check interval by
 * its position in kCheckIntervalChoices, a duration by its value minus one, and a sound name to No
 * Sound, a built-in item or Custom Sound.
 */
#include "options/option_choices.h"

namespace vorundix {

int checkIntervalItem(uint32_t checkInterval)
{
    for (size_t i = 0; i < kCheckIntervalChoices.size(); ++i) {
        if (kCheckIntervalChoices[i] == checkInterval)
            return int(i);
    }
    return -1;
}

int durationItem(uint32_t pendingDuration)
{
    // Durations 1 to kDurationChoices map to items 0 to 3, so 4 gives item 3; 0 or anything above
    // 4 gives -1.
    return pendingDuration >= 1 && pendingDuration <= kDurationChoices ? int(pendingDuration) - 1
                                                                       : -1;
}

int soundItem(const std::string& attentionSound)
{
    if (attentionSound.empty())
        return kNoSoundItem;
    for (size_t i = 0; i < kBuiltInSounds.size(); ++i) {
        if (attentionSound == kBuiltInSounds[i])
            return int(i) + 1;
    }
    // Any other non-empty name counts as a custom file.
    return kCustomSoundItem;
}

std::string builtInSoundName(int item)
{
    return item >= 1 && item <= int(kBuiltInSounds.size()) ? kBuiltInSounds[size_t(item - 1)] : "";
}

}  // namespace vorundix
