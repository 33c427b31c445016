// Events.dat replaced by another program while Vorundix runs: read again, today's pending marks
// kept; the program's own saves are not taken for outside changes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTableView>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "tests/support/app_fixture.h"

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

}  // namespace
