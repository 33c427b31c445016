// Events.dat replaced by another program while Vorundix runs: read again, today's pending marks
// kept; the program's own saves are not taken for outside changes.
#include <gtest/gtest.h>

#include <QTableView>

#include "tests/support/app_fixture.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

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
    waitUntil([] { return false; }, 1000);  // longer than a writer is given to finish
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"dentist", "swim", "gym"}));
}

}  // namespace
