#pragma once

namespace vorundix {

struct AppContext;

// "Stop and Exit": after the user confirms, the events are written once more and the run ends.
void confirmStopAndExit(AppContext& ctx);

// The end of the session or a signal to end: the same without the question. Nothing can be
// asked any more, so a save that fails is only logged.
void stopAndExit(AppContext& ctx);

}  // namespace vorundix
