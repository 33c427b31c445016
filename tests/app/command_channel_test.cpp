// The socket between a command and the running copy: the command waits as long as the running
// copy says it is at work, and no longer than its patience once it falls silent.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <future>

#include "app/command_channel.h"
#include "tests/support/app_fixture.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

// The command's patience here, short so that the tests wait a little.
constexpr int kPatienceMs = 300;
// A busy running copy works three times that long, saying so six times as often.
constexpr int kWorkMs = 3 * kPatienceMs;
constexpr int kProgressEveryMs = kPatienceMs / 6;
// Far longer than any exchange here takes, even on a slow machine.
constexpr int kGiveUpMs = 30000;

const QStringList kArguments = {"--import", "big.ics"};
const QByteArray kFile = "BEGIN:VCALENDAR";

class CommandChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::setPermissions(locks.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The command's outcome from a running copy whose commands `handler` carries out; this
    // thread runs the running copy's event loop while the command waits on another.
    CommandOutcome ask(CommandServer::Handler handler)
    {
        CommandServer server(locks.path(), std::move(handler));
        EXPECT_TRUE(server.listen());
        std::future<std::optional<CommandOutcome>> answer = std::async(std::launch::async, [&] {
            auto outcome = askRunningCopy({locks.path()}, kArguments, kFile, kPatienceMs);
            commandEnded = true;
            return outcome;
        });
        EXPECT_TRUE(waitUntil([&] { return commandEnded.load(); }, kGiveUpMs));
        const std::optional<CommandOutcome> outcome = answer.get();
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(CommandOutcome{});
    }

    QTemporaryDir locks;
    std::atomic<bool> commandEnded = false;
};

TEST_F(CommandChannelTest, ABusyRunningCopyThatTellsItsProgressIsWaitedFor)
{
    QStringList handedArguments;
    QByteArray handedFile;
    const CommandOutcome outcome = ask(
        [&](const QStringList& arguments, const QByteArray& file, const ProgressReport& progress) {
            handedArguments = arguments;
            handedFile = file;
            QElapsedTimer work;
            work.start();
            while (work.elapsed() < kWorkMs) {
                QThread::msleep(kProgressEveryMs);
                progress();
            }
            return CommandOutcome{kExitOk, "65811 added, 0 already there, 0 skipped\n", "late"};
        });
    EXPECT_EQ(handedArguments, kArguments);
    EXPECT_EQ(handedFile, kFile);
    EXPECT_EQ(outcome.exitCode, kExitOk);
    EXPECT_EQ(outcome.output, "65811 added, 0 already there, 0 skipped\n");
    EXPECT_EQ(outcome.error, "late");
}

// Silent past the command's patience after the word that the work started: the command gives
// up as it always did. The handler stays at work until it has.
TEST_F(CommandChannelTest, ASilentRunningCopyIsGivenUpOn)
{
    QElapsedTimer waited;
    waited.start();
    const CommandOutcome outcome =
        ask([&](const QStringList&, const QByteArray&, const ProgressReport&) {
            waitUntil([&] { return commandEnded.load(); }, kGiveUpMs);
            return CommandOutcome{kExitOk, "done\n", {}};
        });
    EXPECT_GE(waited.elapsed(), kPatienceMs);
    EXPECT_EQ(outcome.exitCode, kExitRefused);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.error, "vorundix: the running Vorundix did not answer\n");
}

}  // namespace
