#pragma once

#include "ui/window_requests.h"

namespace vorundix {

struct AppContext;
class HelpBridge;
class WindowSet;

// The way from one window to another: what a window asks for, done over the program's windows.
// Installed as the context's window requests for as long as it lives.
class ApplicationWindows : public WindowRequests {
public:
    ApplicationWindows(AppContext& ctx, WindowSet& windows, HelpBridge& help);
    ~ApplicationWindows() override;

    void showWindow(WindowKind kind) override;
    void hideWindow(WindowKind kind) override;
    bool isWindowVisible(WindowKind kind) const override;
    void showHelp(HelpTopic topic, int context = 0) override;
    void editDescription(int row) override;
    void stopAndExit() override;
    void exportCalendar() override;
    void importCalendar() override;

private:
    AppContext& m_ctx;
    WindowSet& m_windows;
    HelpBridge& m_help;
};

}  // namespace vorundix
