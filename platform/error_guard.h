#pragma once

#include <QString>

#include <exception>
#include <utility>

#include "platform/platform.h"

namespace vorundix {

// The application's general error box: the error's text in a critical box.
void showGeneralError(Dialogs& dialogs, const QString& text);

// Runs one handler; an error it raises ends it and is shown, and the program goes on.
// Returns false when the handler failed.
template <class Handler>
bool guarded(Dialogs& dialogs, Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception& e) {
        showGeneralError(dialogs, QString::fromUtf8(e.what()));
    }
    return false;
}

}  // namespace vorundix
