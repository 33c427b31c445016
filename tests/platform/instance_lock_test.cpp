#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/instance_lock.h"
#include "tests/support/child_process.h"

using namespace vorundix;

namespace {

bool otherProcessCanLock(const QString& path)
{
    return test::runInChild([&] { return InstanceLock(path).tryAcquire(); });
}

TEST(InstanceLockTest, HeldByOneProcessRefusedToAnother)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("B40d82LV6");
    {
        InstanceLock lock(path);
        ASSERT_TRUE(lock.tryAcquire());
        EXPECT_TRUE(lock.tryAcquire());  // asking again keeps it
        EXPECT_FALSE(otherProcessCanLock(path));
    }
    EXPECT_TRUE(otherProcessCanLock(path));  // released with its holder
}

TEST(InstanceLockTest, DefaultPathIsInTheRuntimeDirectory)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    EXPECT_EQ(InstanceLock::defaultLockFilePath(), runtime.filePath("B40d82LV6"));
    qunsetenv("XDG_RUNTIME_DIR");
    const QString fallback = InstanceLock::defaultLockFilePath();
    EXPECT_TRUE(fallback.endsWith("/B40d82LV6")) << fallback.toStdString();
    EXPECT_TRUE(InstanceLock(fallback).tryAcquire());
}

TEST(InstanceLockTest, UnopenableLockFileCountsAsTaken)
{
    EXPECT_FALSE(InstanceLock("/nonexistent-dir/B40d82LV6").tryAcquire());
    EXPECT_FALSE(InstanceLock("").tryAcquire());
}

}  // namespace
