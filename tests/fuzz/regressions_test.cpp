#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "fuzz/fuzz_checks.h"

namespace {

constexpr int kSecondsPerInput = 10;

// Runs one check in a child process, so that a broken promise (abort), a crash or a hang
// fails this input with its name instead of ending or stalling the whole run. Scratch files go
// to `scratch`, which the parent removes.
std::string runBounded(const std::function<void(const QByteArray&)>& check, const QByteArray& input,
                       const QString& scratch, int seconds = kSecondsPerInput)
{
    const pid_t child = fork();
    if (child == 0) {
        qputenv("TMPDIR", scratch.toLocal8Bit());
        check(input);
        _exit(0);
    }
    if (child < 0)
        return "cannot fork";
    int status = 0;
    for (int waited = 0; waited < seconds * 100; ++waited) {
        if (waitpid(child, &status, WNOHANG) == child) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                return {};
            return WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                       : "exit status " + std::to_string(WEXITSTATUS(status));
        }
        QThread::msleep(10);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return "still running after " + std::to_string(seconds) + " s";
}

// Every seed and every input a fuzzer once broke the program with, through the same checks.
TEST(FuzzRegressionsTest, SeedsAndOldCrashesPass)
{
    const std::pair<const char*, std::function<void(const QByteArray&)>> targets[] = {
        {"events", vorundix::fuzz::eventsFile},
        {"ini", vorundix::fuzz::iniFile},
        {"date", vorundix::fuzz::dateText},
        {"year", vorundix::fuzz::yearFile}};
    QTemporaryDir scratch;
    int inputs = 0;
    for (const auto& [name, check] : targets) {
        for (const char* kind : {"corpus", "regressions"}) {
            QDirIterator it(QStringLiteral(VORUNDIX_SOURCE_DIR "/fuzz/%1/%2").arg(kind, name),
                            QDir::Files);
            while (it.hasNext()) {
                QFile file(it.next());
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
                EXPECT_EQ(runBounded(check, file.readAll(), scratch.path()), "")
                    << file.fileName().toStdString();
                ++inputs;
            }
        }
    }
    EXPECT_GE(inputs, 13);
}

// The time limit holds: an input that never finishes fails instead of hanging the run.
TEST(FuzzRegressionsTest, AHangingCheckFailsWithinTheLimit)
{
    QTemporaryDir scratch;
    const auto hangs = [](const QByteArray&) {
        for (;;)
            pause();
    };
    EXPECT_EQ(runBounded(hangs, {}, scratch.path(), 1), "still running after 1 s");
    EXPECT_EQ(runBounded([](const QByteArray&) { abort(); }, {}, scratch.path()),
              "ended by signal 6");
}

}  // namespace
