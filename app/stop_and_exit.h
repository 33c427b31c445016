#pragma once

namespace vorundix {

struct AppContext;

// "Stop and Exit": after the user confirms, the events are written once more and the run ends.
void confirmStopAndExit(AppContext& ctx);

}  // namespace vorundix
