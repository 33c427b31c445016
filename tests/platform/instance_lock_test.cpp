#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include <sys/stat.h>

#include "platform/instance_lock.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

using namespace vorundix;

namespace {

using Result = InstanceLock::Result;

Result otherProcessTries(const QStringList& folders)
{
    for (const Result r : {Result::Acquired, Result::HeldByAnother, Result::Unusable}) {
        if (test::runInChild([&] { return InstanceLock(folders).tryAcquire() == r; }))
            return r;
    }
    return Result::Unusable;
}

// A folder anyone may write to, where another user could put a file of the lock's name.
QString sharedFolder(const QTemporaryDir& dir)
{
    const QString folder = dir.filePath("shared");
    QDir().mkdir(folder);
    QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
    return folder;
}

TEST(InstanceLockTest, HeldByOneProcessRefusedToAnother)
{
    QTemporaryDir dir;
    {
        InstanceLock lock({dir.path()});
        ASSERT_EQ(lock.tryAcquire(), Result::Acquired);
        EXPECT_EQ(lock.tryAcquire(), Result::Acquired);  // asking again keeps it
        EXPECT_EQ(lock.folder(), dir.path());
        EXPECT_EQ(otherProcessTries({dir.path()}), Result::HeldByAnother);
    }
    EXPECT_EQ(otherProcessTries({dir.path()}), Result::Acquired);  // released with its holder
}

// A folder that cannot hold the lock is passed over for the next, by every copy alike.
TEST(InstanceLockTest, UnusableFoldersArePassedOverInTheSameOrder)
{
    QTemporaryDir dir;
    test::writeFile(dir.filePath("a file"), "");
    const QStringList folders = {QString(), dir.filePath("a file"), sharedFolder(dir),
                                 dir.filePath("own")};
    InstanceLock lock(folders);
    ASSERT_EQ(lock.tryAcquire(), Result::Acquired);
    EXPECT_EQ(lock.folder(), dir.filePath("own"));
    EXPECT_EQ(QFileInfo(dir.filePath("own")).permissions() & 0x0077, 0);  // made private
    EXPECT_EQ(otherProcessTries(folders), Result::HeldByAnother);
    EXPECT_FALSE(QFile::exists(QDir(sharedFolder(dir)).filePath("B40d82LV6")));

    EXPECT_EQ(InstanceLock({dir.filePath("a file"), sharedFolder(dir)}).tryAcquire(),
              Result::Unusable);
    EXPECT_EQ(InstanceLock(QStringList{}).tryAcquire(), Result::Unusable);
}

// A new account has no ~/.local/share yet: the lock's folder is made with the ones above it.
TEST(InstanceLockTest, AMissingFolderIsMadeWithItsParentsForTheUserAlone)
{
    QTemporaryDir home;
    const QString folder = home.filePath("new/.local/share/vorundix");
    InstanceLock lock({folder});
    ASSERT_EQ(lock.tryAcquire(), InstanceLock::Result::Acquired);
    EXPECT_EQ(lock.folder(), folder);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A command-line copy holds the lock for the moment it saves: a start waits for it to be let
// go, and when it is not, gives up once its patience is spent.
TEST(InstanceLockTest, WaitingTakesTheLockOnceLetGoAndNoLongerThanGiven)
{
    using namespace std::chrono_literals;
    struct Case {
        std::optional<std::chrono::milliseconds> heldFor;  // throughout when none
        std::chrono::milliseconds patience;
        Result result;
    };
    const Case cases[] = {
        {300ms, 10s, Result::Acquired},
        {std::nullopt, 300ms, Result::HeldByAnother},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        auto holder = std::make_unique<InstanceLock>(QStringList{dir.path()});
        ASSERT_EQ(holder->tryAcquire(), Result::Acquired);
        InstanceLock waiting({dir.path()});
        ASSERT_EQ(waiting.tryAcquire(), Result::HeldByAnother);
        QElapsedTimer waited;
        waited.start();
        std::jthread release;
        if (c.heldFor) {
            release = std::jthread([&holder, heldFor = *c.heldFor] {
                std::this_thread::sleep_for(heldFor);
                holder.reset();
            });
        }
        EXPECT_EQ(waiting.acquireWithin(c.patience), c.result) << c.patience.count();
        const auto took = std::chrono::milliseconds(waited.elapsed());
        EXPECT_GE(took, c.heldFor.value_or(c.patience));
        EXPECT_LT(took, c.patience + 5 * InstanceLock::kRetryInterval);
    }
    // no folder can hold it: said at once, never waited for
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(InstanceLock(QStringList{}).acquireWithin(10s), Result::Unusable);
    EXPECT_LT(waited.elapsed(), 5000);
}

TEST(InstanceLockTest, DefaultFoldersRuntimeThenPrivateTempThenData)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("XDG_DATA_HOME", runtime.filePath("data").toUtf8());
    const QStringList folders = InstanceLock::defaultFolders();
    ASSERT_EQ(folders.size(), 3);
    EXPECT_EQ(folders[0], runtime.path());
    EXPECT_TRUE(folders[1].startsWith(QDir::tempPath() + "/vorundix-")) << folders[1].toStdString();
    EXPECT_EQ(folders[2], runtime.filePath("data/vorundix"));
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(InstanceLock::defaultFolders().first().isEmpty());
}

}  // namespace
