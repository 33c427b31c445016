#pragma once

#include <cstdint>
#include <memory>

namespace vorundix {

struct AppContext;
class HelpWindow;

// Takes every help request of the program to the help viewer, with the program's help file.
class HelpBridge {
public:
    explicit HelpBridge(AppContext& ctx);
    ~HelpBridge();

    // Maps the request and hands it to the viewer; never asks for another help system.
    bool handleRequest(uint16_t command, int32_t data);
    // The viewer, once a request has opened it.
    HelpWindow* viewer() const { return m_viewer.get(); }

private:
    AppContext& m_ctx;
    std::unique_ptr<HelpWindow> m_viewer;
};

}  // namespace vorundix
