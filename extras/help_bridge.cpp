#include "extras/help_bridge.h"

#include "extras/help_commands.h"
#include "extras/help_viewer.h"
#include "ui/app_context.h"

namespace vorundix {

THelpBridge::THelpBridge(AppContext& ctx) : m_ctx(ctx) {}

THelpBridge::~THelpBridge() = default;

bool THelpBridge::ApplicationHelp(uint16_t command, int32_t data)
{
    const HtmlHelpRequest request = mapHelpCommand(command, data);
    if (!m_viewer) {
        if (request.command == HtmlHelpCommand::CloseAll)
            return true;  // nothing open to close
        m_viewer = std::make_unique<HelpViewer>(m_ctx);
    }
    m_viewer->HtmlHelp(m_ctx.helpFile, request.command, request.data);
    return true;
}

}  // namespace vorundix
