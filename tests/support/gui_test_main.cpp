#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "extras/help_window.h"

// The tests have the help viewer linked in, as the program has it through its module.
extern "C" vorundix::HelpWindow* vorundix_create_help_viewer(vorundix::AppContext& ctx);
[[maybe_unused]] static const auto kHelpViewerLinkedIn = &vorundix_create_help_viewer;

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs the binary without the tests' environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user's own sync account is not the tests': the windows find none unless a test
    // sets one up.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
