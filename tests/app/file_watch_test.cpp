// Events.dat replaced by another program while Vorundix runs: read again, today's pending marks
// kept; the program's own saves are not taken for outside changes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <future>

#include "app/command_channel.h"
#include "app/events_file_watch.h"
#include "manager/event_edit_dialog.h"
#include "tests/support/app_fixture.h"
#include "widgets/one_line_text_edit.h"
#include "events/whole_file.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

// Whether this process has an inotify watch on the file now at `path`. A save puts a new file
// in place of the old one; the watch takes it up when it next looks, at the same turn in which
// it reads what changed.
bool fileWatchedNow(const QString& path)
{
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return false;
    // as the kernel lists it: the inode, and the device in its own numbering
    const QByteArray watched =
        "ino:" + QByteArray::number(qulonglong(file.st_ino), 16) + " sdev:" +
        QByteArray::number((qulonglong(major(file.st_dev)) << 20) | minor(file.st_dev), 16) + ' ';
    const QDir fds(QStringLiteral("/proc/self/fdinfo"));
    for (const QString& fd : fds.entryList(QDir::Files)) {
        QFile info(fds.filePath(fd));
        if (info.open(QIODevice::ReadOnly) && info.readAll().contains(watched))
            return true;
    }
    return false;
}

class FileWatchTest : public AppFixture {
protected:
    void SetUp() override
    {
        writeEvents(eventsFileWith({{"10-03-2026", "0", "dentist", "N"},  // today: marked pending
                                    {"Friday : Weekly", "2", "swim", "N"}}));
        start();
        QObject::connect(&ctx->events, &EventList::wasReset, [this] { ++reloads; });
    }
    std::vector<std::string> descriptions() const
    {
        std::vector<std::string> list;
        for (int r = 0; r < ctx->events.scanCount(); ++r)
            list.push_back(ctx->events.row(r).description);
        return list;
    }
    int reloads = 0;
};

TEST_F(FileWatchTest, AnOutsideReplacementIsReadAgainKeepingTodaysPendingMarks)
{
    ASSERT_TRUE(ctx->events.row(0).isPending());
    // A sync tool brings the file of another computer, where today's event is not marked yet.
    writeWholeFile(eventsPath(), eventsFileWith({{"Friday : Weekly", "2", "swim", "N"},
                                                 {"10-03-2026", "0", "dentist", "N"},
                                                 {"11-03-2026", "0", "from the laptop", "N"}}));
    ASSERT_TRUE(waitUntil([this] { return reloads > 0; }, 5000));
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"swim", "dentist", "from the laptop"}));
    EXPECT_TRUE(ctx->events.row(1).isPending());
    EXPECT_FALSE(ctx->events.row(0).isPending());
    // The Events Manager's grid shows the new list.
    auto* grid = test::child<QTableView>(form(), "sgEventList");
    EXPECT_EQ(grid->model()->index(2, 2).data().toString(), "from the laptop");
}

TEST_F(FileWatchTest, OwnSavesAreNotReadAgain)
{
    ctx->events.appendEvent("Monday : Weekly", "0", "gym");
    ctx->eventsFile.save();
    ctx->eventsFile.save();
    ASSERT_FALSE(fileWatchedNow(eventsPath()));  // a new file, not yet looked at
    ASSERT_TRUE(waitUntil([this] { return fileWatchedNow(eventsPath()); }, 5000));
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"dentist", "swim", "gym"}));
}

// Another program writes the file in place and pauses half way: the half is neither shown nor
// saved over; a change made meanwhile goes on top of the whole file once it is there.
TEST_F(FileWatchTest, AHalfWrittenFileIsNeitherShownNorSavedOver)
{
    std::vector<int> shownCounts;
    QObject::connect(&ctx->events, &EventList::wasReset,
                     [this, &shownCounts] { shownCounts.push_back(ctx->events.scanCount()); });
    const QByteArray whole = eventsFileWith({{"10-03-2026", "0", "dentist", "N"},
                                             {"Friday : Weekly", "2", "swim", "N"},
                                             {"11-03-2026", "0", "from the laptop", "N"}});
    QFile inPlace(eventsPath());
    ASSERT_TRUE(inPlace.open(QIODevice::WriteOnly | QIODevice::Truncate));
    inPlace.write(whole.left(whole.indexOf("[Events]")));
    inPlace.flush();
    // the watch has looked and keeps waiting: the sign is that it asks again
    ASSERT_TRUE(waitUntil([this] { return !program->fileWatch().catchUp(); }, 5000));
    // a command meanwhile is refused, not saved over the half
    QTemporaryDir locks;
    program->acceptCommands(locks.path());
    auto command = std::async(std::launch::async, [&locks] {
        return askRunningCopy({locks.path()}, {"--add", "weekly", "monday", "yoga"}, {});
    });
    ASSERT_TRUE(waitUntil([&command] {
        return command.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    const std::optional<CommandOutcome> refused = command.get();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->exitCode, kExitRefused);
    EXPECT_EQ(refused->error,
              "vorundix: Events.dat is being changed by another program and "
              "cannot be read whole yet; try again\n");
    ctx->events.appendEvent("Monday : Weekly", "0", "gym");
    ctx->eventsFile.save();
    EXPECT_EQ(ctx->events.scanCount(), 3);
    inPlace.write(whole.mid(whole.indexOf("[Events]")));
    inPlace.close();
    ASSERT_TRUE(
        waitUntil([this] { return reloads > 0 && !ctx->eventsFile.changedOnDisk(); }, 5000));
    EXPECT_EQ(shownCounts, std::vector<int>{4});
    EXPECT_EQ(descriptions(),
              (std::vector<std::string>{"dentist", "swim", "from the laptop", "gym"}));
    EXPECT_EQ(stored().readString("Events", "4", ""), "gym");
    EXPECT_EQ(stored().readString("Pending", "1", ""), "Y");  // today's mark, kept
}

// One that stays half written is reported once; the list read before stays on screen, and the
// next save keeps the other program's file aside.
TEST_F(FileWatchTest, AFileThatStaysHalfWrittenIsReportedAndKeptAside)
{
    program->fileWatch().setGiveUpAfter(500);
    const QByteArray half = "[Version]\nVersion=v3\n[Dates]\n1=10-03-2026\n";
    writeWholeFile(eventsPath(), half);
    ASSERT_TRUE(waitUntil([this] { return !platform.messageTexts().isEmpty(); }, 5000));
    EXPECT_TRUE(platform.messageTexts().first().startsWith(
        "Events.dat was changed by another program and cannot be read:\r" + eventsPath()));
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"dentist", "swim"}));
    ctx->events.appendEvent("Monday : Weekly", "0", "gym");
    ctx->eventsFile.save();
    EXPECT_EQ(readFile(ctx->eventsFile.backupPath()), half);
    EXPECT_EQ(stored().readString("Events", "3", ""), "gym");
    EXPECT_EQ(platform.messageTexts().size(), 1);
}

// A whole file that cannot be read as events is waited for as one still being written, then
// reported as another program's file, not by the reader's error. A good file after it is read,
// and nothing is left unread: the next save keeps no backup.
TEST_F(FileWatchTest, AnUnreadableOutsideFileIsReportedAsSuchUntilAGoodOneComes)
{
    program->fileWatch().setGiveUpAfter(500);
    const QByteArray negativeInterval =
        "[Version]\nVersion=v3\n[Check]\nCheck=1\n[Dates]\n1=Friday : Weekly\n"
        "[Notice]\n1=2\n[Events]\n1=swim\n[Interval]\nCheckInterval=-1\n";
    writeWholeFile(eventsPath(), negativeInterval);
    ASSERT_TRUE(waitUntil([this] { return !platform.messageTexts().isEmpty(); }, 5000));
    EXPECT_TRUE(platform.messageTexts().first().startsWith(
        "Events.dat was changed by another program and cannot be read:\r" + eventsPath()));
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"dentist", "swim"}));

    writeWholeFile(eventsPath(), eventsFileWith({{"10-03-2026", "0", "dentist", "Y"},
                                                 {"Friday : Weekly", "2", "swim", "N"},
                                                 {"11-03-2026", "0", "from the laptop", "N"}}));
    ASSERT_TRUE(waitUntil([this] { return reloads > 0; }, 5000));
    ctx->events.appendEvent("Monday : Weekly", "0", "gym");
    ctx->eventsFile.save();
    EXPECT_FALSE(QFile::exists(ctx->eventsFile.backupPath()));
    EXPECT_EQ(stored().readString("Events", "4", ""), "gym");
    EXPECT_EQ(platform.messageTexts().size(), 1);
}

// The day changes while another program has just emptied the file: the new day's reminders
// come from the list read before, with no reader's error.
TEST_F(FileWatchTest, ADayChangeWhileTheFileIsBeingWrittenKeepsTheListRead)
{
    writeEvents("");
    platform.setNow(QDateTime(QDate(2026, 3, 11), QTime(7, 0)));
    pass(30000);  // the next check notices the new day
    EXPECT_EQ(reminderDay(), QDate(2026, 3, 11));
    EXPECT_TRUE(platform.messageTexts().isEmpty());
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"dentist", "swim"}));
    EXPECT_EQ(storedBytes(), QByteArray());  // not saved over
}

// The description editor is open while a sync tool brings one more event: "Done" keeps it.
TEST_F(FileWatchTest, AnEditDoneAfterAnOutsideChangeKeepsTheOutsideEvent)
{
    auto* grid = test::child<QTableView>(form(), "sgEventList");
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTimer::singleShot(0, &program->windows().eventEdit(), [this] {
        writeWholeFile(eventsPath(), eventsFileWith({{"11-03-2026", "0", "from the laptop", "N"},
                                                     {"10-03-2026", "0", "dentist", "N"},
                                                     {"Friday : Weekly", "2", "swim", "N"}}));
        EventEditDialog& editor = program->windows().eventEdit();
        child<OneLineTextEdit>(editor, "MemoEventEdit")->setText("swim, 50 lengths");
        child<QPushButton>(editor, "btnDone")->click();
    });
    child<QPushButton>(form(), "btnEdit")->click();
    const IniFile file = stored();
    EXPECT_EQ(file.readString("Check", "Check", ""), "3");
    EXPECT_EQ(file.readString("Events", "1", ""), "from the laptop");
    EXPECT_EQ(file.readString("Events", "3", ""), "swim, 50 lengths");
    EXPECT_EQ(file.readString("Pending", "2", ""), "Y");  // today's mark stays on its event
    EXPECT_TRUE(platform.messageTexts().isEmpty());
}

// The rows moved under the still-pending window: its answer goes to the event it shows.
TEST_F(FileWatchTest, AnAnswerGoesToTheEventOnScreenAfterTheRowsMoved)
{
    scheduler().showPendingRow(0);
    ASSERT_TRUE(pending().isVisible());
    writeWholeFile(eventsPath(), eventsFileWith({{"Friday : Weekly", "2", "swim", "Y"},
                                                 {"10-03-2026", "0", "dentist", "Y"}}));
    ASSERT_TRUE(waitUntil([this] { return reloads > 0; }, 5000));
    child<QPushButton>(pending(), "btnDiscard")->click();
    EXPECT_EQ(stored().readString("Pending", "1", ""), "Y");  // swim, untouched
    EXPECT_EQ(stored().readString("Pending", "2", ""), "N");  // dentist, answered
}

}  // namespace
