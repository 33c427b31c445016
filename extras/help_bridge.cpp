/*
 * Forwards the program's help requests to a HelpWindow that is created at the first request that
 * needs one. The factory is the weak symbol when a test program links it in; otherwise it is
 * looked up in the help module next to the executable. If neither is found, a warning is shown and
 * the request fails.
 */
#include "extras/help_bridge.h"

#include "extras/help_commands.h"
#include "extras/help_window.h"
#include "platform/modules.h"
#include "ui/app_context.h"

// Linked in by the test programs; the program itself loads the help module at the first request.
extern "C" vorundix::HelpWindow* vorundix_create_help_viewer(vorundix::AppContext& ctx)
    __attribute__((weak));

namespace vorundix {

namespace {

std::unique_ptr<HelpWindow> createViewer(AppContext& ctx)
{
    using Factory = HelpWindow* (*)(AppContext&);
    // A weak symbol that was never linked reads as null, which selects the module lookup below.
    Factory create = vorundix_create_help_viewer;
    if (!create)
        create = reinterpret_cast<Factory>(
            resolveModuleFunction(ctx.platform.executableDirectory(),
                                  QString::fromLatin1(kHelpViewerModule), kHelpViewerFactory));
    if (!create) {
        ctx.platform.message(MessageIcon::Warning, QStringLiteral("Vorundix Help"),
                             QStringLiteral("The help viewer of Vorundix is not installed: ") +
                                 QStringLiteral("lib%1.so was not found.")
                                     .arg(QString::fromLatin1(kHelpViewerModule)),
                             MessageButtons::Ok);
        return nullptr;
    }
    // The bridge owns the created viewer and frees it when the bridge is destroyed.
    return std::unique_ptr<HelpWindow>(create(ctx));
}

}  // namespace

HelpBridge::HelpBridge(AppContext& ctx) : m_ctx(ctx) {}

HelpBridge::~HelpBridge() = default;

bool HelpBridge::handleRequest(uint16_t command, int32_t data)
{
    const HtmlHelpRequest request = mapHelpCommand(command, data);
    if (!m_viewer) {
        // A close request with no viewer yet succeeds without loading the module.
        if (request.command == HtmlHelpCommand::CloseAll)
            return true;  // nothing open to close
        m_viewer = createViewer(m_ctx);
        // m_viewer stays null after a failure, so the next request tries the module again.
        if (!m_viewer)
            return false;
    }
    // The help file is passed with every request; the viewer reopens it only when its path
    // changes.
    m_viewer->runCommand(m_ctx.helpFile, request.command, request.data);
    return true;
}

}  // namespace vorundix
