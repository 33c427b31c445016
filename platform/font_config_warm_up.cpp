/*
 * Runs FcInit on its own thread from construction; destruction waits for it.
 */
#include "platform/font_config_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace vorundix {

FontConfigWarmUp::FontConfigWarmUp() : m_reader([] { FcInit(); }) {}

FontConfigWarmUp::~FontConfigWarmUp() { m_reader.join(); }

}  // namespace vorundix
