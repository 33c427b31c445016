/*
 * Checks that guarded runs a handler and catches an error it throws. It shows the error's text in
 * a critical box with the program's caption and an Ok button, then returns false. With no error it
 * returns true and shows nothing. The error factories produce fixed message texts.
 */
#include <gtest/gtest.h>

#include "platform/app_error.h"
#include "platform/error_guard.h"
#include "platform/fake_platform.h"

using namespace vorundix;

namespace {

TEST(ErrorGuardTest, ShowsTheErrorInTheGeneralBoxAndGoesOn)
{
    FakePlatform platform;
    bool after = false;
    EXPECT_FALSE(guarded(platform, [&] {
        throw writeError("/opt/vorundix/Events.dat");
        // This line comes after the throw and never runs, so after stays false.
        after = true;
    }));
    EXPECT_FALSE(after);
    ASSERT_EQ(platform.messages().size(), 1u);
    const auto& box = platform.messages()[0];
    EXPECT_EQ(box.icon, MessageIcon::Critical);
    EXPECT_EQ(box.caption, "Vorundix");
    EXPECT_EQ(box.text, "Unable to write to /opt/vorundix/Events.dat");
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
}

TEST(ErrorGuardTest, SuccessfulHandlerShowsNothing)
{
    FakePlatform platform;
    int runs = 0;
    EXPECT_TRUE(guarded(platform, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(platform.messages().empty());
}

TEST(AppErrorTest, TextsAreTheProgramsOwn)
{
    EXPECT_STREQ(invalidIntegerError("").what(), "'' is not a valid integer value");
    EXPECT_STREQ(rangeCheckError().what(), "Range check error");
    EXPECT_STREQ(listIndexError(0).what(), "List index out of bounds (0)");
    EXPECT_STREQ(dateEncodeError().what(), "Invalid argument to date encode");
}

}  // namespace
