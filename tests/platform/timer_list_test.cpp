#include <gtest/gtest.h>

#include "platform/fake_platform.h"
#include "platform/timer_list.h"

using namespace vorundix;

namespace {

class TimerListTest : public ::testing::Test {
protected:
    void step(uint32_t ms)
    {
        platform.advance(ms);
        timers.poll();
    }
    FakePlatform platform;
    TimerList timers{platform};
    int fired = 0;
};

TEST_F(TimerListTest, FiresOnePeriodAfterThePreviousFiring)
{
    TimerList::TimerEvent& t = timers.add(1000, [this] { ++fired; });
    t.setEnabled(true);
    timers.start();
    step(999);
    EXPECT_EQ(fired, 0);
    step(1);
    EXPECT_EQ(fired, 1);
    step(1000);
    EXPECT_EQ(fired, 2);
    t.setEnabled(false);
    step(5000);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerListTest, EnablingRestartsOnlyADisabledTimer)
{
    TimerList::TimerEvent& t = timers.add(20000, [this] { ++fired; });
    timers.start();
    step(15000);
    t.setEnabled(true);  // counts from now
    step(15000);
    EXPECT_EQ(fired, 0);
    t.setEnabled(true);  // already enabled: keeps counting
    step(5000);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerListTest, NewPeriodDoesNotRestartTheCount)
{
    TimerList::TimerEvent& t = timers.add(20000, [this] { ++fired; });
    t.setEnabled(true);
    timers.start();
    step(15000);
    t.setPeriod(16000);
    step(1000);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(t.period(), 16000u);
}

TEST_F(TimerListTest, CountsAcrossTheTickWrap)
{
    platform.setTicks(0xFFFFFF00u);
    timers.add(1000, [this] { ++fired; }).setEnabled(true);
    timers.start();
    step(999);
    EXPECT_EQ(fired, 0);
    step(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerListTest, HandlerIsNotEnteredAgainWhileItRuns)
{
    int depth = 0, deepest = 0;
    timers.add(1000, [&] {
        deepest = std::max(deepest, ++depth);
        step(1000);  // as if the handler let waiting events run
        --depth;
    }).setEnabled(true);
    timers.start();
    step(1000);
    EXPECT_EQ(deepest, 1);
}

TEST_F(TimerListTest, FailingHandlerFiresAgainLater)
{
    timers.add(1000, [this] {
        ++fired;
        throw std::runtime_error("boom");
    }).setEnabled(true);
    timers.start();
    EXPECT_THROW(step(1000), std::runtime_error);
    EXPECT_THROW(step(1000), std::runtime_error);
    EXPECT_EQ(fired, 2);
}

}  // namespace
