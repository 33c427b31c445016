// Runs the real executable, the way a user starts it, against a program directory of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/app_fixture.h"

using namespace vorundix::test;

namespace {

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORUNDIX_EXECUTABLE), exe()));
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override
    {
        program.kill();
        program.waitForFinished();
    }
    QString exe() const { return dir.filePath("vorundix"); }
    QString eventsPath() const { return dir.filePath("Events.dat"); }
    void launch()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("XDG_STATE_HOME", runtime.filePath("state"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(dir.path());
        program.start(exe(), {});
        ASSERT_TRUE(program.waitForStarted());
    }

    // The program has worked out the day's reminders: it remembers the day in its state folder.
    bool remindersWorkedOut() const
    {
        return !QDir(runtime.filePath("state/vorundix")).entryList({"last-day-*"}, QDir::Files).isEmpty();
    }

    QTemporaryDir dir, runtime;
    QProcess program;
};

TEST_F(EndToEndTest, OlderFileIsConvertedAtTheFirstStart)
{
    writeFile(eventsPath(), "[Check]\n3=\n[Dates]\n1=24-12-xx : Yearly\n2=Friday : Weekly\n"
                            "[Events]\n1=Christmas Eve\n2=swim\n");
    launch();
    EXPECT_TRUE(waitUntil([this] { return readFile(eventsPath()).contains("Version=v3"); }, 20000));
    EXPECT_EQ(program.state(), QProcess::Running);
    const vorundix::IniFile stored = vorundix::IniFile::load(eventsPath());
    EXPECT_EQ(stored.readString("Check", "Check", ""), "2");
    EXPECT_EQ(stored.readString("Events", "2", ""), "swim");
    EXPECT_EQ(stored.readString("Sound", "AttentionSound", ""), "AttentionM.wav");
}

TEST_F(EndToEndTest, CurrentFileIsNotWrittenByAStart)
{
    const QByteArray content = eventsFileWith({{"01-01-2020", "0", "old", "N"}});
    writeFile(eventsPath(), content);
    launch();
    ASSERT_TRUE(waitUntil([this] { return remindersWorkedOut(); }, 20000));
    EXPECT_EQ(program.state(), QProcess::Running);  // started and resident
    EXPECT_EQ(readFile(eventsPath()), content);
}

// The version comes without a display, as a terminal or a package script asks for it.
TEST_F(EndToEndTest, VersionNeedsNoDisplay)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    program.setProcessEnvironment(env);
    program.start(exe(), {"--version"});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput(), QByteArray("vorundix " VORUNDIX_VERSION_TEXT "\n"));
}

}  // namespace
