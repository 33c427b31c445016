#pragma once

#include <QString>

#include <cstdint>

#include "extras/help_commands.h"

namespace vorundix {

struct AppContext;

// The help viewer as the program asks for it. The viewer lives in a module of its own with Qt
// Help and its database, which the program loads at the first help request rather than at
// every start.
class HelpWindow {
public:
    virtual ~HelpWindow() = default;
    // Carries out one request on the help file; a file that cannot be opened is said so.
    virtual void runCommand(const QString& helpFile, HtmlHelpCommand command, int32_t number) = 0;
};

// The module and its factory: extern "C" HelpWindow* vorundix_create_help_viewer(AppContext&).
inline constexpr char kHelpViewerModule[] = "vorundix-help";
inline constexpr char kHelpViewerFactory[] = "vorundix_create_help_viewer";

}  // namespace vorundix
