// The command line, without a display: arguments -> exit code and output.
#include <gtest/gtest.h>

#include <QTextStream>

#include "app/command_line.h"
#include "vorundix_version.h"

using namespace vorundix;

namespace {

TEST(CommandLineTest, OptionsGiveTheirOutputAndExitCodes)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        QString out, errStart;
    };
    const Case cases[] = {
        {{"vorundix", "--version"}, 0, QStringLiteral("vorundix %1\n").arg(kVersion), ""},
        {{"vorundix", "--help"}, 0, "", ""},
        {{"vorundix", "--nonsense"}, 2, "", "vorundix: unknown option '--nonsense'"},
        {{"vorundix", "--version", "x"}, 2, "", "vorundix: --version takes no arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        ASSERT_TRUE(isCommand(c.arguments));
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        EXPECT_EQ(runCommand(c.arguments, outStream, errStream), c.exitCode);
        outStream.flush();
        errStream.flush();
        if (c.arguments.value(1) == "--help")
            EXPECT_TRUE(out.startsWith("Usage: vorundix [OPTION]")) << out.toStdString();
        else
            EXPECT_EQ(out, c.out);
        if (c.errStart.isEmpty())
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        else
            EXPECT_TRUE(err.startsWith(c.errStart)) << err.toStdString();
    }
}

TEST(CommandLineTest, APlainStartAndQtsOwnOptionsStartTheWindows)
{
    EXPECT_FALSE(isCommand({"vorundix"}));
    EXPECT_FALSE(isCommand({"vorundix", "-platform", "offscreen"}));
}

TEST(CommandLineTest, OneVersionEverywhere)
{
    EXPECT_STREQ(kVersion, "3.2.0");
    EXPECT_STREQ(kShortVersion, "3.2");  // the About window's "Vorundix 3.2"
}

}  // namespace
