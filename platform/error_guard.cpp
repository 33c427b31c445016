/*
 * Shows the application's general error box: the given text in a critical box with only an Ok
 * button.
 */
#include "platform/error_guard.h"

namespace vorundix {

void showGeneralError(Dialogs& dialogs, const QString& text)
{
    dialogs.message(MessageIcon::Critical, QString::fromLatin1(kApplicationTitle), text,
                    MessageButtons::Ok);
}

}  // namespace vorundix
