/*
 * Ends the run in two ways, both saving the events before ctx.quit(). One asks first, and after a
 * failed save lets the user keep the program running; the other asks nothing and only logs a
 * failed save.
 */
#include "app/stop_and_exit.h"

#include <QtGlobal>

#include "platform/error_guard.h"
#include "ui/app_context.h"

namespace vorundix {

void confirmStopAndExit(AppContext& ctx)
{
    const Answer answer = ctx.platform.message(
        MessageIcon::Question, QStringLiteral("Confirm"),
        QStringLiteral("Completely stop and exit Vorundix ?\rPending events will no longer be "
                       "reminded."),
        MessageButtons::YesNo);
    // Any answer other than Yes keeps the program running, with nothing saved.
    if (answer != Answer::Yes)
        return;
    // A file that cannot be written must not keep the program from ending: the error is
    // shown, then the user decides.
    const bool saved = guarded(ctx.platform, [&ctx] { ctx.eventsFile.saveNow(); });
    // The default is No, so just pressing Enter keeps the program running along with the unsaved
    // events.
    if (!saved && ctx.platform.message(MessageIcon::Warning, QStringLiteral("Confirm"),
                                       QStringLiteral("The events could not be saved.\rExit "
                                                      "Vorundix without saving ?"),
                                       MessageButtons::YesNoDefaultNo) != Answer::Yes)
        return;
    ctx.quit();
}

void stopAndExit(AppContext& ctx)
{
    // A std::exception from the save is logged, and the quit happens anyway.
    try {
        ctx.eventsFile.saveNow();
    } catch (const std::exception& e) {
        qWarning("vorundix: the events could not be saved: %s", e.what());
    }
    ctx.quit();
}

}  // namespace vorundix
