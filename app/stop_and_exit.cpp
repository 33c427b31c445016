#include "app/stop_and_exit.h"

#include "ui/app_context.h"

namespace vorundix {

void StopAndExit(AppContext& ctx)
{
    const Answer answer = ctx.platform.message(
        MessageIcon::Question, QStringLiteral("Confirm"),
        QStringLiteral("Completely stop and exit Vorundix ?\rPending events will no longer be "
                       "reminded."),
        MessageButtons::YesNo);
    if (answer != Answer::Yes)
        return;
    ctx.eventsFile.SaveEventsFile();
    ctx.quit();
}

}  // namespace vorundix
