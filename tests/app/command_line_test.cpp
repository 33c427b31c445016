// The command line, without a display and without a running copy: arguments -> exit code,
// output and the events file.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstring>
#include <future>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/command_channel.h"
#include "app/command_line.h"
#include "platform/instance_lock.h"
#include "tests/support/app_fixture.h"
#include "tests/support/file_reads.h"
#include "tests/support/named_pipe.h"
#include "vorundix_version.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

// Runs commands in-process against a temporary Events.dat, with the clock fixed at a known Tuesday
// and the date separator '-'.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lock folder is made private to the owner, because a folder that others can write to
        // is passed over when a running copy is looked for.
        QFile::setPermissions(locks.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        place = {dir.filePath("Events.dat"),
                 {locks.path()},
                 '-',
                 QDateTime(QDate(2026, 3, 10), QTime(9, 0)),  // a Tuesday
                 dir.filePath("config"),
                 {}};
        // One single event today and one weekly event with two days' notice: enough for --list and
        // for every --due case below.
        writeFile(place.eventsPath, eventsFileWith({{"10-03-2026", "0", "dentist", "N"},
                                                    {"Friday : Weekly", "2", "swim", "N"}}));
    }
    // Clears both buffers first, so each check sees only this command's output. The program name
    // is prepended as the first argument, as a real command line would have it.
    int run(QStringList arguments)
    {
        out.clear();
        err.clear();
        arguments.prepend("vorundix");
        QTextStream outStream(&out), errStream(&err);
        return runCommand(arguments, place, outStream, errStream);
    }
    // Reads the rows back from the file itself, not from the command's output, so each test checks
    // what was really saved.
    std::vector<EventRow> rows() const
    {
        const IniFile ini = IniFile::load(place.eventsPath);
        return storedRows(ini, ini.readInteger("Check", "Check", 0), {"Dates"}, "N");
    }

    QTemporaryDir dir, locks;
    CommandPlace place;
    QString out, err;
};

// Exit code 0 means success, 2 a usage error, and 1 a command that was understood but failed.
TEST_F(CommandLineTest, OptionsGiveTheirOutputAndExitCodes)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        QString out, err;
    };
    const QString tryHelp = "Try 'vorundix --help'.\n";
    // The --due dates trace the fixture: 10 March is the dentist day; on 12 March, a Thursday,
    // Friday's swim is tomorrow and inside its two days' notice; on 14 March, a Saturday, nothing
    // is due.
    const Case cases[] = {
        {{"--version"}, 0, QStringLiteral("vorundix %1\n").arg(kVersion), ""},
        {{"--list"}, 0, "10-03-2026\t0\tdentist\nFriday : Weekly\t2\tswim\n", ""},
        {{"--due", "2026-03-10"}, 0, "Today:\ndentist\n", ""},
        {{"--due", "2026-03-12"}, 0, "Tomorrow:\nswim\n", ""},
        {{"--due", "2026-03-14"}, 0, "No reminders for today.\n", ""},
        {{"--nonsense"}, 2, "", "vorundix: unknown option '--nonsense'\n" + tryHelp},
        {{"--version", "x"}, 2, "", "vorundix: --version takes no arguments\n" + tryHelp},
        {{"--due", "2026-02-30"},
         2,
         "",
         "vorundix: --due takes a date as YYYY-MM-DD, not '2026-02-30'\n" + tryHelp},
        {{"--export"}, 2, "", "vorundix: --export needs one FILE\n" + tryHelp},
        {{"--import", "/nonexistent/x.ics"},
         1,
         "",
         "vorundix: cannot read /nonexistent/x.ics: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(run(c.arguments), c.exitCode);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(err, c.err);
    }
    // Help is long, so only its start and a few lines are checked, not the whole text.
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_TRUE(out.startsWith("Usage: vorundix [OPTION]")) << out.toStdString();
    EXPECT_TRUE(out.contains("--add KIND WHEN [--notice N] TEXT"));
    // the ranges come from the checks' own constants
    EXPECT_TRUE(out.contains("--every N            every N weeks (1 to 52) or months (1 to 12)\n"));
    EXPECT_TRUE(out.contains("a yearly event's first year (1 to 9999)"));
}

// The rule of an add is worked out on the command's day and listed after the description.
TEST_F(CommandLineTest, ARepeatIsAddedAndListed)
{
    // On Tuesday 10 March 2026 the Fridays of March are the 13th, 20th and 27th, so "last-friday"
    // stores day 27 and lists the rule after the description.
    ASSERT_EQ(run({"--add", "monthly", "last-friday", "--until", "2026-04-30", "pay"}), 0)
        << err.toStdString();
    EXPECT_EQ(out, "Added: 27-xx-xx : Monthly\tpay\n");
    // The "--" ends option parsing, so the text "--5 degrees" is taken as the description.
    ASSERT_EQ(run({"--add", "once", "2026-12-24", "--", "--5", "degrees"}), 0);
    ASSERT_EQ(run({"--list"}), 0);
    EXPECT_EQ(out,
              "10-03-2026\t0\tdentist\nFriday : Weekly\t2\tswim\n"
              "27-xx-xx : Monthly\t0\tpay\tthe last Friday, until 30-04-2026\n"
              "24-12-2026\t0\t--5 degrees\n");
    // Moving the clock past the until date makes the listing add "ended" to the rule.
    place.now = QDateTime(QDate(2026, 5, 1), QTime(9, 0));
    ASSERT_EQ(run({"--list"}), 0);
    EXPECT_TRUE(out.contains("pay\tthe last Friday, until 30-04-2026, ended\n"))
        << out.toStdString();
}

// Each add goes through the Events Manager's checks; a refusal prints its message, exits 1
// and leaves the file as it was.
TEST_F(CommandLineTest, AddChecksAsSaveEventDoes)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        QString message;      // the output, or the refusal
        EventRow added = {};  // the new last row when added
    };
    // Cases run in order against one file, so each success appends a row and rows().back() is the
    // row just added. The caps checked are six days' notice for a weekly event, days up to 28 for
    // monthly, the real month lengths for yearly and once, and 2028 being a leap year. An empty
    // text is saved as "No description". --since with --birthday fills the sixth field and leaves
    // the fifth empty. --every 53 is a check failure with exit 1, not a usage error.
    const Case cases[] = {
        {{"--add", "weekly", "TUESDAY", "--notice", "6", "gym"},
         0,
         "Added: Tuesday : Weekly\tgym\n",
         {"Tuesday : Weekly", "6", "gym", "N"}},
        {{"--add", "weekly", "monday", "--notice", "7", "gym"},
         1,
         "Advance notice can not exceed 6 days for weekly events.\n"},
        {{"--add", "monthly", "28", "Rent", "due"},
         0,
         "Added: 28-xx-xx : Monthly\tRent due\n",
         {"28-xx-xx : Monthly", "0", "Rent due", "N"}},
        {{"--add", "monthly", "29", "Rent"},
         1,
         "Some months have less than 31, 30 or 29 days.\nDays later than the 28th can not repeat "
         "monthly.\n"},
        {{"--add", "yearly", "12-25", "--notice", "3", "Christmas"},
         0,
         "Added: 25-12-xx : Yearly\tChristmas\n",
         {"25-12-xx : Yearly", "3", "Christmas", "N"}},
        {{"--add", "yearly", "02-29", "leap"},
         1,
         "February has only 28 days in a normal year so\ndays later than the 28th can not repeat "
         "yearly.\n"},
        {{"--add", "yearly", "06-31", "x"},
         1,
         "There are only 30 days in the month June so\ndays later than the 30th can not repeat "
         "yearly.\n"},
        {{"--add", "once", "2026-02-29", "x"},
         1,
         "There are only 28 days in February of the year 2026.\n"},
        {{"--add", "once", "2028-02-29", "leap day"},
         0,
         "Added: 29-02-2028\tleap day\n",
         {"29-02-2028", "0", "leap day", "N"}},
        {{"--add", "once", "2026-12-07", ""},
         0,
         "Added: 07-12-2026\tNo description\n",
         {"07-12-2026", "0", "No description", "N"}},
        {{"--add", "yearly", "03-08", "--since", "1986", "--birthday", "Anna"},
         0,
         "Added: 08-03-xx : Yearly\tAnna\n",
         {"08-03-xx : Yearly", "0", "Anna", "N", "", "1986 birthday"}},
        {{"--add", "weekly", "friday", "--every", "53", "bins"},
         1,
         "vorundix: every 53: a weekly event repeats every 1 to 52 weeks\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // A snapshot before each case shows that a refusal leaves the file byte for byte as it
        // was.
        const QByteArray before = readFile(place.eventsPath);
        ASSERT_EQ(run(c.arguments), c.exitCode) << err.toStdString();
        if (c.exitCode == 0) {
            EXPECT_EQ(out, c.message);
            EXPECT_EQ(rows().back(), c.added);
        } else {
            EXPECT_EQ(err, c.message);
            EXPECT_EQ(readFile(place.eventsPath), before);
        }
    }
}

TEST_F(CommandLineTest, AddUsageErrors)
{
    const QByteArray before = readFile(place.eventsPath);
    // Each of these stops before anything is read or written. Years are kept from 2012 to 2061,
    // notice from 0 to 364, and a trailing --notice with no number fails like an out-of-range one.
    const std::pair<QStringList, QString> cases[] = {
        {{"--add", "fortnightly", "x", "y"},
         "the kind of event is once, weekly, monthly or yearly, not 'fortnightly'"},
        {{"--add", "weekly", "funday", "y"}, "weekly takes a weekday name, not 'funday'"},
        {{"--add", "once", "2026-13-01", "y"}, "once takes a date as YYYY-MM-DD, not '2026-13-01'"},
        {{"--add", "once", "10-03-2026", "y"}, "once takes a date as YYYY-MM-DD, not '10-03-2026'"},
        {{"--add", "once", "2005-01-01", "x"}, "once takes a year from 2012 to 2061, not '2005'"},
        {{"--add", "once", "2062-01-01", "x"}, "once takes a year from 2012 to 2061, not '2062'"},
        {{"--add", "monthly", "32", "y"}, "monthly takes a day from 1 to 31, not '32'"},
        {{"--add", "yearly", "2026-12-25", "y"}, "yearly takes a date as MM-DD, not '2026-12-25'"},
        {{"--add", "weekly"}, "--add needs KIND WHEN TEXT"},
        {{"--add", "weekly", "monday"}, "--add needs the event's TEXT"},
        {{"--add", "weekly", "monday", "--notice", "3"}, "--add needs the event's TEXT"},
        {{"--add", "weekly", "monday", "--notice", "365", "y"},
         "--notice takes a number of days from 0 to 364"},
        {{"--add", "weekly", "monday", "--evry", "2", "gym"},
         "unknown option '--evry' after WHEN; put -- before a TEXT that begins with --"},
        {{"--add", "weekly", "monday", "--every", "2x", "gym"},
         "--every takes a number of weeks or months, not '2x'"},
        {{"--add", "weekly", "monday", "y", "--notice"},
         "--notice takes a number of days from 0 to 364"},
    };
    for (const auto& [arguments, why] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        EXPECT_EQ(run(arguments), 2);
        EXPECT_EQ(err, "vorundix: " + why + "\nTry 'vorundix --help'.\n");
    }
    // One comparison after all cases is enough, since none of them may write.
    EXPECT_EQ(readFile(place.eventsPath), before);
}

TEST_F(CommandLineTest, ExportThenImportIntoAnotherFolderGivesTheSameRows)
{
    const QString calendar = dir.filePath("events.ics");
    ASSERT_EQ(run({"--export", calendar}), 0) << err.toStdString();
    EXPECT_EQ(out, "2 events written to " + calendar + "\n");

    QTemporaryDir other;
    const std::vector<EventRow> original = rows();
    place.eventsPath = other.filePath("Events.dat");
    // Importing into an empty folder must rebuild exactly the exported rows.
    ASSERT_EQ(run({"--import", calendar}), 0) << err.toStdString();
    EXPECT_EQ(out, "2 added, 0 already there, 0 skipped\n");
    EXPECT_EQ(rows(), original);
    // A second import of the same file adds nothing; both events count as already there.
    ASSERT_EQ(run({"--import", calendar}), 0);
    EXPECT_EQ(out, "0 added, 2 already there, 0 skipped\n");
    EXPECT_EQ(rows(), original);
}

// The report of an import names each added event whose notice was cut to the most.
TEST_F(CommandLineTest, ImportSaysWhichNoticeWasCut)
{
    const QString calendar = dir.filePath("far.ics");
    // DTSTART 20270101 gives the date text "01-01-2027", and the alarm's 400 days is cut to the
    // 364 allowed.
    writeFile(calendar,
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n"
              "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20270101\r\nSUMMARY:Far ahead\r\n"
              "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-P400D\r\nEND:VALARM\r\n"
              "END:VEVENT\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(run({"--import", calendar}), 0) << err.toStdString();
    EXPECT_EQ(out,
              "1 added, 0 already there, 0 skipped\n"
              "  Far ahead: added (notice cut from 400 to 364 days)\n");
    EXPECT_EQ(rows().back(), (EventRow{"01-01-2027", "364", "Far ahead", "N"}));
}

TEST_F(CommandLineTest, NotACalendarChangesNothing)
{
    const QString notCalendar = dir.filePath("notes.txt");
    writeFile(notCalendar, "shopping: milk, bread\n");
    const QByteArray before = readFile(place.eventsPath);
    EXPECT_EQ(run({"--import", notCalendar}), 1);
    EXPECT_EQ(err, "This is not an iCalendar file: no calendar (BEGIN:VCALENDAR) in it.\n");
    EXPECT_EQ(readFile(place.eventsPath), before);
}

// A named pipe in place of the events or of a calendar is refused at once, never waited on.
TEST_F(CommandLineTest, NamedPipesAreRefusedAtOnce)
{
    // The calendar pipe comes first. For --import, both it and the events pipe exist, and the
    // reported error is the calendar's.
    const QString calendar = dir.filePath("calendar.ics");
    const NamedPipe calendarPipe(calendar);
    struct Case {
        QStringList arguments;
        QString err;
    };
    const Case cases[] = {
        {{"--import", calendar}, "vorundix: cannot read " + calendar + ": Not a regular file\n"},
        {{"--list"}, "vorundix: Unable to read " + place.eventsPath + "\n"},
        {{"--due", "2026-03-10"}, "vorundix: Unable to read " + place.eventsPath + "\n"},
    };
    // The real file is removed so that the pipe can take its path.
    QFile::remove(place.eventsPath);
    const NamedPipe eventsPipe(place.eventsPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(run(c.arguments), 1);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, c.err);
    }
    // Neither pipe may have been opened for reading, so no command blocked on an open.
    EXPECT_FALSE(calendarPipe.heldAReader());
    EXPECT_FALSE(eventsPipe.heldAReader());
}

// Another program rewrites Events.dat in place and pauses half way: a command with no copy
// running waits for the whole file and works on it, or, should the writer not finish, refuses
// and leaves the half alone.
class HalfWrittenFileTest : public CommandLineTest {
protected:
    // Fifty weekly rows make the file long enough to cut mid-way. About six tenths of it is
    // written and flushed, and the writer stays open: with 1000 bytes in all, 600 go now.
    void SetUp() override
    {
        CommandLineTest::SetUp();
        std::vector<EventRow> rows;
        for (int i = 1; i <= 50; ++i)
            rows.push_back({"Friday : Weekly", "0", "event " + std::to_string(i), "N"});
        whole = eventsFileWith(rows);
        writer.setFileName(place.eventsPath);
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly | QIODevice::Truncate));
        writer.write(whole.left(whole.size() * 6 / 10));
        writer.flush();
    }
    void finishWriting()
    {
        // The rest starts at the same cut, so the finished file equals the whole.
        writer.write(whole.mid(whole.size() * 6 / 10));
        writer.close();
    }

    QByteArray whole;
    QFile writer;
};

TEST_F(HalfWrittenFileTest, ACommandWaitsForTheWriterToFinish)
{
    // Counts reads of Events.dat, so the test knows the command has already met the half-written
    // file.
    FileReads reads(place.eventsPath);
    auto command = std::async(std::launch::async, [this] {
        return run({"--add", "yearly", "05-05", "X"});
    });
    // Finishing only after that first read proves the command waited and read again, rather than
    // starting late.
    ASSERT_TRUE(reads.awaitReads(1));  // it has seen the half
    finishWriting();
    ASSERT_EQ(command.get(), 0) << err.toStdString();
    EXPECT_EQ(out, "Added: 05-05-xx : Yearly\tX\n");
    const std::vector<EventRow> stored = rows();
    // The fifty original rows plus the one added, with the first row intact.
    ASSERT_EQ(stored.size(), 51u);
    EXPECT_EQ(stored.front().description, "event 1");
    EXPECT_EQ(stored.back().description, "X");
}

TEST_F(HalfWrittenFileTest, EveryReaderRefusesAFileThatStaysHalfWritten)
{
    // The patience is shortened so that each refusal comes quickly.
    place.wholeFilePatience = std::chrono::milliseconds(300);
    const QByteArray half = readFile(place.eventsPath);
    const QStringList commands[] = {{"--list"},
                                    {"--due", "2026-03-13"},
                                    {"--export", dir.filePath("out.ics")},
                                    {"--add", "yearly", "05-05", "X"}};
    // Each reader, writer and exporter must give the same refusal and leave the half file
    // untouched.
    for (const QStringList& arguments : commands) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        EXPECT_EQ(run(arguments), 1);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err,
                  "vorundix: Events.dat is being changed by another program and cannot be "
                  "read whole yet; try again\n");
        EXPECT_EQ(readFile(place.eventsPath), half);
    }
    // A refused export must not leave even an empty output file.
    EXPECT_FALSE(QFile::exists(dir.filePath("out.ics")));
}

// A running copy that takes an --add and ends before it answers, having saved the event or
// not: the command looks at the file before it says what happened, so that nobody adds twice.
TEST_F(CommandLineTest, ARunningCopyGoneBeforeItsAnswerIsJudgedByTheFile)
{
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved);
        writeFile(place.eventsPath, eventsFileWith({{"10-03-2026", "0", "dentist", "N"},
                                                    {"Friday : Weekly", "2", "swim", "N"}}));
        // A socket at the lock folder's command path plays a running copy that dies before
        // answering.
        const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(commandSocketPath(locks.path()));
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(listening, 8), 0);
        // the copy: takes the request whole, saves or not, and goes without a word
        std::thread copy([&] {
            // The first connection is a probe for a running copy; only the second carries the
            // --add.
            for (int taken = 0; taken < 2; ++taken) {  // the first only looks whether one runs
                const int fd = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
                QByteArray request;
                char chunk[4096];
                quint32 length = 0;
                // A request is a 4-byte QDataStream length, then that many bytes. Reading stops
                // once 4 plus length bytes are in, or when the peer closes.
                while (request.size() < 4 || request.size() < qsizetype(4 + length)) {
                    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
                    if (n <= 0)
                        break;
                    request.append(chunk, n);
                    if (request.size() >= 4)
                        QDataStream(request.left(4)) >> length;
                }
                // Only in the saved case is the row written to the file before the socket closes
                // without a reply.
                if (taken == 1 && saved)
                    writeFile(place.eventsPath,
                              eventsFileWith({{"10-03-2026", "0", "dentist", "N"},
                                              {"Friday : Weekly", "2", "swim", "N"},
                                              {"05-05-xx : Yearly", "0", "X", "N"}}));
                ::close(fd);
            }
        });
        const int code = run({"--add", "yearly", "05-05", "X"});
        copy.join();
        ::close(listening);
        ::unlink(path.constData());
        // With the row found in the file, the command reports the add as done. Without it, the
        // command reports no answer rather than claiming an add.
        if (saved) {
            EXPECT_EQ(code, 0) << err.toStdString();
            EXPECT_EQ(out, "Added: 05-05-xx : Yearly\tX\n");
        } else {
            EXPECT_EQ(code, 1);
            EXPECT_EQ(err, "vorundix: the running Vorundix did not answer\n");
        }
    }
}

// A copy that holds the lock but does not answer on its socket (starting, or stuck): the
// command waits a while, then says so and leaves the file alone.
TEST_F(CommandLineTest, ARunningCopyThatDoesNotAnswerIsReported)
{
    // Holding the lock with no socket behind it plays a copy that is starting or stuck.
    InstanceLock running(place.lockFolders);
    ASSERT_EQ(running.tryAcquire(), InstanceLock::Result::Acquired);
    const QByteArray before = readFile(place.eventsPath);
    EXPECT_EQ(run({"--add", "weekly", "monday", "gym"}), 1);
    EXPECT_EQ(err,
              "vorundix: the list is held by a Vorundix that does not answer, or by another "
              "vorundix command such as --sync; try again\n");
    EXPECT_EQ(readFile(place.eventsPath), before);
}

TEST(CommandLineArgumentsTest, APlainStartAndQtsOwnOptionsStartTheWindows)
{
    EXPECT_FALSE(isCommand({"vorundix"}));
    // Qt's own options such as -platform still start the windows; only Vorundix options make a
    // command.
    EXPECT_FALSE(isCommand({"vorundix", "-platform", "offscreen"}));
    EXPECT_TRUE(isCommand({"vorundix", "--list"}));
}

TEST(CommandLineArgumentsTest, OneVersionEverywhere)
{
    // The version shown by --version and the short one in the About window are checked together,
    // so they cannot drift apart.
    EXPECT_STREQ(kVersion, "3.2.0");
    EXPECT_STREQ(kShortVersion, "3.2");  // the About window's "Vorundix 3.2"
}

}  // namespace
