// Runs the real executable, the way a user starts it, against a program directory of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/app_fixture.h"
#include "events/whole_file.h"

using namespace vorundix::test;

namespace {

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORUNDIX_EXECUTABLE), exe()));
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
        return !QDir(runtime.filePath("state/vorundix"))
                    .entryList({"last-day-*"}, QDir::Files)
                    .isEmpty();
    }

    struct Result {
        int exitCode;
        QString out, err;
    };
    // A command typed in a terminal beside the program, in the same session.
    Result command(const QStringList& arguments)
    {
        QProcess terminal;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        terminal.setProcessEnvironment(env);
        terminal.start(exe(), arguments);
        if (!terminal.waitForFinished(30000))
            return {-1, {}, "no end"};
        return {terminal.exitCode(), QString::fromUtf8(terminal.readAllStandardOutput()),
                QString::fromUtf8(terminal.readAllStandardError())};
    }
    QStringList descriptions() const
    {
        const vorundix::IniFile stored = vorundix::IniFile::load(eventsPath());
        QStringList list;
        for (const std::string& key : stored.keys("Events"))
            list << QString::fromStdString(stored.readString("Events", key, ""));
        return list;
    }

    QTemporaryDir dir, runtime;
    QProcess program;
};

TEST_F(EndToEndTest, OlderFileIsConvertedAtTheFirstStart)
{
    writeFile(eventsPath(),
              "[Check]\n3=\n[Dates]\n1=24-12-xx : Yearly\n2=Friday : Weekly\n"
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

// A start reads no picture file and opens no sound output or help before anything needs them:
// no image-format plugin, no Qt Multimedia (the sound module comes with the first sound), no Qt
// Help or Qt SQL (the help module comes with the first help request), no network library or
// secret store (the sync module comes only with an account).
TEST_F(EndToEndTest, AStartLoadsNeitherImagePluginsNorSoundNorHelpLibraries)
{
    writeFile(eventsPath(), eventsFileWith({{"01-01-2020", "0", "old", "N"}}, 3600000, ""));
    launch();
    ASSERT_TRUE(waitUntil([this] { return remindersWorkedOut(); }, 20000));
    waitUntil([] { return false; }, 300);  // the first turns of its event loop
    const QString mapsPath = QStringLiteral("/proc/%1/maps").arg(program.processId());
    const QString maps = QString::fromUtf8(readFile(mapsPath));
    ASSERT_TRUE(maps.contains("libQt6Widgets"));
    EXPECT_FALSE(maps.contains("imageformats")) << maps.toStdString();
    for (const char* library : {"libQt6Multimedia", "libQt6Help", "libQt6Sql", "libQt6Network",
                                "libqt6keychain", "libvorundix-sync"})
        EXPECT_FALSE(maps.contains(library)) << library;
}

// Commands from a terminal go through the running program, with its checks and its list, so
// that its own later saves keep them; a file replaced from outside is read again first.
TEST_F(EndToEndTest, CommandsGoThroughTheRunningCopy)
{
    writeFile(eventsPath(), eventsFileWith({{"01-01-2020", "0", "old", "N"}}));
    launch();
    ASSERT_TRUE(waitUntil([this] { return remindersWorkedOut(); }, 20000));

    Result r = command({"--add", "weekly", "monday", "--notice", "2", "gym"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Added: Monday : Weekly\tgym\n");
    r = command({"--add", "weekly", "monday", "--notice", "7", "x"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Advance notice can not exceed 6 days for weekly events.\n");
    EXPECT_EQ(descriptions(), (QStringList{"old", "gym"}));

    // A sync tool replaces the file: the program reads it before its next change.
    vorundix::writeWholeFile(eventsPath(), eventsFileWith({{"01-01-2020", "0", "old", "N"},
                                                           {"Monday : Weekly", "2", "gym", "N"},
                                                           {"02-02-2027", "0", "synced", "N"}}));
    const QString calendar = dir.filePath("in.ics");
    writeFile(calendar,
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:1\r\n"
              "DTSTART;VALUE=DATE:20270303\r\nSUMMARY:imported\r\nEND:VEVENT\r\n"
              "END:VCALENDAR\r\n");
    r = command({"--import", calendar});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "1 added, 0 already there, 0 skipped\n");
    EXPECT_EQ(descriptions(), (QStringList{"old", "gym", "synced", "imported"}));

    r = command({"--list"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.count('\n'), 4) << r.out.toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
}

// Without a running copy the command takes the lock, changes the file and ends.
TEST_F(EndToEndTest, CommandsWithoutARunningCopyChangeTheFile)
{
    writeFile(eventsPath(), eventsFileWith({{"01-01-2020", "0", "old", "N"}}));
    const Result r = command({"--add", "yearly", "12-24", "Christmas Eve"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(descriptions(), (QStringList{"old", "Christmas Eve"}));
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
