#include <gtest/gtest.h>

#include <QSignalSpy>

#include "events/event_list.h"

using namespace vorundix;

namespace {

TEST(EventListTest, StartsWithOneBlankRowAndAppendsIntoIt)
{
    EventList list;
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_TRUE(list.row(0).isBlank());
    EXPECT_EQ(list.scanCount(), 0);

    EXPECT_EQ(list.appendEvent("05-12-2026", "", "Dentist"), 1);
    EXPECT_EQ(list.row(0), (EventRow{"05-12-2026", "0", "Dentist", "N"}));
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_TRUE(list.row(1).isBlank());
}

TEST(EventListTest, AppendAlwaysFillsTheLastRowEvenAfterARemoval)
{
    EventList list;
    list.appendEvent("01-01-2027", "3", "a");
    list.appendEvent("02-01-2027", "3", "b");
    list.clearRow(0);
    EXPECT_TRUE(list.row(0).isBlank());
    list.appendEvent("03-01-2027", "1", "c");
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_TRUE(list.row(0).isBlank());
    EXPECT_EQ(list.row(2).description, "c");
    EXPECT_TRUE(list.row(3).isBlank());
}

TEST(EventListTest, ResetKeepsTheRowsAndAddsTheBlankRow)
{
    EventList list;
    list.appendEvent("01-01-2027", "3", "old");
    QSignalSpy reset(&list, &EventList::wasReset);
    list.reset({{"Monday : Weekly", "1", "x", "Y"}});
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.row(0).dateText, "Monday : Weekly");
    EXPECT_TRUE(list.row(1).isBlank());
}

TEST(EventListTest, ReportsEveryChangedRow)
{
    EventList list;
    QSignalSpy changed(&list, &EventList::rowChanged);
    QSignalSpy appended(&list, &EventList::rowAppended);
    list.appendEvent("01-01-2027", "3", "a");
    list.setDescription(0, "b");
    list.setPendingFlag(0, "Y");
    list.clearRow(0);
    EXPECT_EQ(appended.count(), 1);
    EXPECT_EQ(appended.at(0).at(0).toInt(), 1);
    ASSERT_EQ(changed.count(), 4);
    for (const auto& args : changed)
        EXPECT_EQ(args.at(0).toInt(), 0);
    EXPECT_EQ(list.cell(EventColumn::PendingFlag, 0), "");
}

}  // namespace
