// Two homes on this computer stand in for two computers: each its own program folder and
// configuration, kept in step through one calendar by `vorundix --sync-setup` and `--sync`.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/app_fixture.h"
#include "tests/support/caldav_server.h"

using namespace vorundix::test;

namespace {

// Each command of a home gets up to one minute; past that `command` gives up and returns exit code
// -1 with "no end" as its error text, so a hung program fails the check rather than stalling the
// whole run.
constexpr int kCommandWithinMs = 60000;

// What one command left behind: its exit code, -1 when it did not end in time, and its standard
// output and error read as UTF-8.
struct Result {
    int exitCode = -1;
    QString out, err;
};

// A home: the program and its sync module copied into a folder of their own, where the
// program then keeps its list; its own configuration and runtime folders.
class Home {
public:
    // The executable and the sync library beside it are copied into this home's own folder, so
    // each home runs its own copy with its own list.
    Home()
    {
        const QFileInfo exe(QStringLiteral(VORUNDIX_EXECUTABLE));
        QFile::copy(exe.filePath(), m_dir.filePath("vorundix"));
        QFile::copy(exe.dir().filePath("libvorundix-sync.so"),
                    m_dir.filePath("libvorundix-sync.so"));
        // The runtime folder is made owner-only, the access an XDG runtime directory is expected
        // to have.
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~Home()
    {
        // Killing and then waiting keeps the QProcess from being destroyed while its child still
        // runs; this is harmless when `launch` was never called.
        m_program.kill();
        m_program.waitForFinished();
    }

    QProcessEnvironment environment() const
    {
        // Every XDG folder points into this home's runtime folder, so the two homes share no
        // configuration, state or runtime files; the offscreen platform needs no display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        env.insert("XDG_STATE_HOME", m_runtime.filePath("state"));
        env.insert("XDG_CONFIG_HOME", configHome());
        // No secret store answers here: the password goes to the file only the user reads.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_runtime.filePath("no-bus"));
        return env;
    }
    QString configHome() const { return m_runtime.filePath("config"); }
    QString configFolder() const { return configHome() + "/vorundix"; }

    // The input is written and the write channel closed before waiting, so a program reading
    // standard input sees its end instead of waiting for more; on a timeout nothing that was
    // printed is returned.
    Result command(const QStringList& arguments, const QByteArray& input = {})
    {
        QProcess terminal;
        terminal.setProcessEnvironment(environment());
        terminal.start(m_dir.filePath("vorundix"), arguments);
        terminal.write(input);
        terminal.closeWriteChannel();
        if (!terminal.waitForFinished(kCommandWithinMs))
            return {-1, {}, "no end"};
        return {terminal.exitCode(), QString::fromUtf8(terminal.readAllStandardOutput()),
                QString::fromUtf8(terminal.readAllStandardError())};
    }
    Result setUp(const QUrl& server, const QByteArray& password)
    {
        // The password reaches the program on standard input, ended by a newline, and never among
        // the arguments.
        return command({"--sync-setup", server.toString(), CalDavServer::kUser}, password + "\n");
    }
    // The events in any order: each computer keeps them in the order they came.
    QStringList list()
    {
        // SkipEmptyParts drops the empty piece after the final newline, and sorting makes the
        // lists of two homes comparable line by line.
        QStringList lines = command({"--list"}).out.split('\n', Qt::SkipEmptyParts);
        lines.sort();
        return lines;
    }

    void launch()
    {
        // The running copy gets the same environment as `command`, so both see the same runtime,
        // state and configuration folders.
        m_program.setProcessEnvironment(environment());
        m_program.setWorkingDirectory(m_dir.path());
        m_program.start(m_dir.filePath("vorundix"), {});
        ASSERT_TRUE(m_program.waitForStarted());
    }
    bool started() const
    {
        // The running copy counts as started once a `last-day-*` file exists in its state folder;
        // tests poll this with `waitUntil`.
        return !QDir(m_runtime.filePath("state/vorundix"))
                    .entryList({"last-day-*"}, QDir::Files)
                    .isEmpty();
    }
    QString mappedLibraries() const
    {
        // The running copy's memory map in /proc lists the shared libraries it has loaded, which
        // is how the tests see whether the network library is in.
        return QString::fromUtf8(
            readFile(QStringLiteral("/proc/%1/maps").arg(m_program.processId())));
    }

private:
    QTemporaryDir m_dir, m_runtime;
    // Declared after the folders, the program is destroyed before they are removed.
    QProcess m_program;
};

class SyncCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without radicale the whole test is skipped; `start` returns an empty string on success
        // and the reason otherwise.
        if (!m_server.installed())
            GTEST_SKIP() << "radicale is not installed";
        const QString why = m_server.start();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
    CalDavServer m_server;
};

TEST_F(SyncCommandTest, TwoHomesKeepOneListThroughTheCalendar)
{
    Home anna, ben;
    ASSERT_EQ(anna.command({"--add", "once", "2026-12-24", "--notice", "2", "Dentist"}).exitCode,
              0);
    ASSERT_EQ(anna.command({"--add", "monthly", "2nd-tuesday", "Club"}).exitCode, 0);

    // On the first setup no calendar exists yet, so one is made, which the output reports as new
    // on the server.
    const Result made = anna.setUp(m_server.url(), CalDavServer::kPassword);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.startsWith("Calendar: Vorundix (")) << made.out.toStdString();
    EXPECT_TRUE(made.out.contains(", new on the server")) << made.out.toStdString();
    EXPECT_TRUE(made.out.contains("kept in a file only you can read")) << made.out.toStdString();
    // The password file must have no group or other permission bits, and the password must not
    // appear in sync.ini.
    const QFileInfo passwords(anna.configFolder() + "/passwords.json");
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    ASSERT_TRUE(passwords.exists());
    EXPECT_FALSE(passwords.permissions() & others);
    EXPECT_FALSE(readFile(anna.configFolder() + "/sync.ini").contains(CalDavServer::kPassword));

    const Result sent = anna.command({"--sync"});
    EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    // Both events added above go up, and nothing else was on the server.
    EXPECT_EQ(sent.out.toStdString(), "2 sent, 0 received, 0 in conflict, 0 left on the server\n");

    const Result found = ben.setUp(m_server.url(), CalDavServer::kPassword);
    ASSERT_EQ(found.exitCode, 0) << found.err.toStdString();
    // The second home finds the calendar the first one made instead of making its own, then
    // receives both events.
    EXPECT_FALSE(found.out.contains("made for")) << "the calendar the other home made is found";
    EXPECT_EQ(ben.command({"--sync"}).out.toStdString(),
              "0 sent, 2 received, 0 in conflict, 0 left on the server\n");
    EXPECT_EQ(ben.list(), anna.list());

    // An event added by the second home reaches the first after each has synced once, leaving
    // three events in each list.
    ASSERT_EQ(ben.command({"--add", "weekly", "friday", "Bins"}).exitCode, 0);
    ben.command({"--sync"});
    anna.command({"--sync"});
    EXPECT_EQ(anna.list(), ben.list());
    EXPECT_EQ(anna.list().size(), 3);

    // With the server stopped, the sync fails with exit code 1, prints no counts and explains
    // itself on standard error.
    m_server.stop();
    const Result unreachable = anna.command({"--sync"});
    EXPECT_EQ(unreachable.exitCode, 1);
    EXPECT_TRUE(unreachable.out.isEmpty())
        << "no counts of nothing: " << unreachable.out.toStdString();
    EXPECT_TRUE(unreachable.err.startsWith("vorundix: the sync did not end: "))
        << unreachable.err.toStdString();
}

// A refused password is never echoed, leaves no sync.ini or password file, and a later sync
// reports that no account is set up.
TEST_F(SyncCommandTest, WrongPasswordIsRefusedAndNothingIsKept)
{
    Home anna;
    const Result refused = anna.setUp(m_server.url(), "not-it");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("refused the user name or password"))
        << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains("not-it"));
    EXPECT_FALSE(QFileInfo::exists(anna.configFolder() + "/sync.ini"));
    EXPECT_FALSE(QFileInfo::exists(anna.configFolder() + "/passwords.json"));
    const Result none = anna.command({"--sync"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains("no account is set up")) << none.err.toStdString();
}

// The running copy syncs what it is asked to, and loads the network only once an account is
// set up.
TEST_F(SyncCommandTest, RunningCopySyncsWhenAskedAndLoadsTheNetworkOnlyThen)
{
    Home anna;
    anna.launch();
    // The network library must not be loaded before an account exists; the launch is given up to
    // 20 seconds.
    ASSERT_TRUE(waitUntil([&] { return anna.started(); }, 20000));
    EXPECT_FALSE(anna.mappedLibraries().contains("libQt6Network"));
    ASSERT_EQ(anna.command({"--add", "yearly", "03-08", "--since", "1986", "--birthday", "Anna"})
                  .exitCode,
              0);
    const Result made = anna.setUp(m_server.url(), CalDavServer::kPassword);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    // The running copy took the new account at once and sent the list.
    EXPECT_TRUE(made.out.contains("1 sent, 0 received, 0 in conflict, 0 left on the server"))
        << made.out.toStdString();
    // Setting up the account made the running copy load the network library, and a second sync
    // finds nothing new to send or receive.
    EXPECT_TRUE(anna.mappedLibraries().contains("libQt6Network"));
    const Result again = anna.command({"--sync"});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(again.out.toStdString(), "0 sent, 0 received, 0 in conflict, 0 left on the server\n");
}

}  // namespace
