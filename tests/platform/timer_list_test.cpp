/*
 * Drives TimerList with FakePlatform's tick counter: step advances the fake clock and then polls,
 * so each test sets exactly how many milliseconds pass between checks. The tests cover when an
 * enabled event fires, how enabling it or changing its period affects its count, wrapping of the
 * 32-bit tick counter, a handler that polls again or throws, and the one interval armed for the
 * earliest due event, read through armedInterval.
 */
#include <gtest/gtest.h>

#include "platform/fake_platform.h"
#include "platform/timer_list.h"

using namespace vorundix;

namespace {

class TimerListTest : public ::testing::Test {
protected:
    // Advancing and then polling stands for the system timer going off after ms milliseconds.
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
    // add returns a reference to the stored event, through which it is later enabled, disabled or
    // given a new period.
    TimerList::TimerEvent& t = timers.add(1000, [this] { ++fired; });
    t.setEnabled(true);
    timers.start();
    step(999);
    EXPECT_EQ(fired, 0);
    // The event fires at exactly its period, 1000 ms, and not a millisecond before.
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
    // After 15000 ms counted, the period drops to 16000, so one more second reaches it and the
    // event fires 16000 ms after it was enabled.
    t.setPeriod(16000);
    step(1000);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(t.period(), 16000u);
}

TEST_F(TimerListTest, CountsAcrossTheTickWrap)
{
    // The ticks start 256 below the wrap, so the 1000 ms period ends after the counter has passed
    // zero, and it still fires at exactly 1000 ms.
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
    timers
        .add(1000,
             [&] {
                 deepest = std::max(deepest, ++depth);
                 // Stepping from inside the handler polls again while it runs; deepest stays 1
                 // because the running event is not fired a second time.
                 step(1000);  // as if the handler let waiting events run
                 --depth;
             })
        .setEnabled(true);
    timers.start();
    step(1000);
    EXPECT_EQ(deepest, 1);
}

TEST_F(TimerListTest, FailingHandlerFiresAgainLater)
{
    timers
        .add(1000,
             [this] {
                 ++fired;
                 throw std::runtime_error("boom");
             })
        .setEnabled(true);
    timers.start();
    // The exception reaches the caller of poll, yet the event stays enabled and fires again one
    // period later.
    EXPECT_THROW(step(1000), std::runtime_error);
    EXPECT_THROW(step(1000), std::runtime_error);
    EXPECT_EQ(fired, 2);
}

// The one system timer is armed for the earliest due event, never polled.
TEST_F(TimerListTest, ArmsOneTimerForTheEarliestDueEvent)
{
    TimerList::TimerEvent& clock = timers.add(1000, [] {});
    TimerList::TimerEvent& check = timers.add(30000, [] {});
    TimerList::TimerEvent& display = timers.add(20000, [] {});
    EXPECT_EQ(timers.armedInterval(), -1);  // not started
    check.setEnabled(true);
    timers.start();
    struct Step {
        const char* what;
        std::function<void()> act;
        int armed;
    };
    // Trace: after 10 s the check has 20000 left; the clock's 1000 is sooner; with the clock off
    // the check has 19000 left; the display's 20000 is later than that, but 5000 is sooner;
    // stepping 7000 fires the display late, and its next 5000 counts from then.
    const Step steps[] = {
        {"only the check", [] {}, 30000},
        {"10 s later", [&] { step(10000); }, 20000},
        {"clock on", [&] { clock.setEnabled(true); }, 1000},
        {"clock fires", [&] { step(1000); }, 1000},
        {"clock off", [&] { clock.setEnabled(false); }, 19000},
        {"display on", [&] { display.setEnabled(true); }, 19000},
        {"display shorter", [&] { display.setPeriod(5000); }, 5000},
        {"display late", [&] { step(7000); }, 5000},  // fired late; counts from then
        {"all off",
         [&] {
             display.setEnabled(false);
             check.setEnabled(false);
         },
         -1},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(timers.armedInterval(), s.armed) << s.what;
    }
}

TEST_F(TimerListTest, ARunningHandlerIsNotArmedButTheOthersAre)
{
    int armedInside = -2;
    TimerList::TimerEvent& slow = timers.add(1000, [&] { armedInside = timers.armedInterval(); });
    timers.add(30000, [] {}).setEnabled(true);
    slow.setEnabled(true);
    timers.start();
    step(1000);
    // Inside the handler the running event is left out, so the other event's remaining 29000 ms is
    // armed.
    EXPECT_EQ(armedInside, 29000);  // the check still wakes while the handler waits
    EXPECT_EQ(timers.armedInterval(), 1000);
}

TEST_F(TimerListTest, ArmedAcrossTheTickWrap)
{
    // The ticks start 1024 below the wrap; after 2000 ms the counter has wrapped, yet 1000 ms of
    // the 3000 ms period remain.
    platform.setTicks(0xFFFFFC00u);
    timers.add(3000, [] {}).setEnabled(true);
    timers.start();
    platform.advance(2000);  // the counter wrapped
    EXPECT_EQ(timers.armedInterval(), 1000);
}

}  // namespace
