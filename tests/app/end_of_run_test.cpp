// However a run ends (killed, a logout, Ctrl+C), the marks of the day are in the file.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/app_fixture.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

class EndOfRunTest : public AppFixture {
protected:
    EndOfRunTest() { platform.setStateDirectory(QDir(state.path()).filePath("vorundix")); }
    void startOn(QDate day)
    {
        platform.setNow(QDateTime(day, QTime(9, 0)));
        start();
    }
    QTemporaryDir state;
};

// Killed right after a start that caught up missed events: the next start finds them pending.
TEST_F(EndOfRunTest, KilledRightAfterCatchingUpLosesNoMissedEvent)
{
    writeEvents(eventsFileWith(
        {{"08-03-2026", "0", "missed", "N"}, {"Friday : Weekly", "0", "weekly", "N"}}));
    startOn(QDate(2026, 3, 7));
    stop();
    startOn(QDate(2026, 3, 10));
    ASSERT_TRUE(ctx->events.row(0).isPending());
    stop();  // as a kill -9: nothing more is saved
    EXPECT_EQ(stored().readString("Pending", "1", ""), "Y");
    startOn(QDate(2026, 3, 10));
    EXPECT_TRUE(ctx->events.row(0).isPending());
}

// A logout's SIGTERM, Ctrl+C and a closed terminal end the run as "Stop and Exit" does,
// without its question.
TEST_F(EndOfRunTest, SignalsToEndSaveAndQuitWithoutAsking)
{
    writeEvents(eventsFileWith({{"Friday : Weekly", "0", "weekly", "N"}}));
    int expectedQuits = 0;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        start();
        ctx->events.setPendingFlag(0, kPending);  // in the list only
        ::raise(signal);
        ASSERT_TRUE(waitUntil([&] { return quitRequests == expectedQuits + 1; }, 5000));
        ++expectedQuits;
        EXPECT_EQ(stored().readString("Pending", "1", ""), "Y");
        EXPECT_TRUE(platform.messageTexts().isEmpty());
        stop();
        writeEvents(eventsFileWith({{"Friday : Weekly", "0", "weekly", "N"}}));
    }
}

}  // namespace
