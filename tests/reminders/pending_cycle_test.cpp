/*
 * Checks three helpers of the pending cycle against tables of inputs: how long the pending window
 * stays up, whether the check interval has passed on a 32-bit millisecond tick count that wraps,
 * and the memo lines built from an event row.
 */
#include <gtest/gtest.h>

#include "reminders/pending_cycle.h"

using namespace vorundix;

namespace {

TEST(DisplayPeriodTest, FollowsTheChosenDurationButEndsBeforeTheNextCheck)
{
    struct Case {
        uint32_t duration, interval, previous, period;
    };
    // Durations 1, 2 and 3 give 5 minutes, 15 minutes and 1 hour, each cut to the interval less 10
    // s (1 with a 300000 interval gives 290000); 4 gives that cut itself (10001 gives 1); 0 and 5
    // keep `previous`.
    const Case cases[] = {
        {1, 600000, 20000, 300000},      {1, 300000, 20000, 290000},
        {2, 600000, 20000, 590000},      {2, 1800000, 20000, 900000},
        {3, 3600000, 20000, 3590000},    {3, 7200000, 20000, 3600000},
        {4, 21600000, 20000, 21590000},  {4, 3600000, 1, 3590000},
        {0, 3600000, 20000, 20000},      {5, 3600000, 777, 777},
        // an interval of 10 s or less has no room for the cut: the initial 20 s
        {4, 0, 5, 20000},                {4, 10000, 5, 20000},
        {1, 5000, 5, 20000},             {4, 10001, 5, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(displayPeriod(c.duration, c.interval, c.previous), c.period)
            << c.duration << " " << c.interval;
}

TEST(CheckIsDueTest, CountsUnsignedAcrossTheTickWrap)
{
    EXPECT_FALSE(checkIsDue(1000 + 3599999, 1000, 3600000));
    EXPECT_TRUE(checkIsDue(1000 + 3600000, 1000, 3600000));
    // 0x1000 minus 0xFFFFF000 wraps to 0x2000 in unsigned 32-bit arithmetic: exactly this
    // interval, and 1 short of the next case.
    EXPECT_TRUE(checkIsDue(0x00001000u, 0xFFFFF000u, 0x2000));
    EXPECT_FALSE(checkIsDue(0x00001000u, 0xFFFFF000u, 0x2001));
    EXPECT_TRUE(checkIsDue(5, 5, 0));  // no interval: due at every check
}

TEST(PendingMemoTest, ThreeLinesWithTheStoredDate)
{
    EXPECT_EQ(pendingMemoLines({"25-12-xx : Yearly", "3", "Christmas", "Y"}),
              (QStringList{"Action scheduled for:  25-12-xx : Yearly", "Event description: ",
                           "Christmas"}));
}

}  // namespace
