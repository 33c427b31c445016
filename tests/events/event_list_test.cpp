/*
 * Checks EventList, a table of event rows ending in a blank row. Appending writes into that last
 * row and adds a new blank one, while clearing blanks a row in place and leaves it there. `reset`
 * replaces the rows and adds the blank row back. Each change is told through signals, and
 * `appendEvents` must leave the same rows as appending one at a time, with one signal of each
 * kind.
 */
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

    // An empty notice is stored as "0" and the pending flag starts as "N"; the return value equals
    // rowCount() - 1 after the append.
    EXPECT_EQ(list.appendEvent("05-12-2026", "", "Dentist"), 1);
    EXPECT_EQ(list.row(0), (EventRow{"05-12-2026", "0", "Dentist", "N"}));
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_TRUE(list.row(1).isBlank());
}

// A cleared row is not reused. After two appends and a clear the rows are blank, b, blank, so c
// goes into row 2 and a new blank row 3 follows, making four rows.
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

// The append tells rowChanged for row 0 and rowAppended for row 1. Each of the three edits then
// tells rowChanged for row 0, four in all, and clearing leaves the pending flag empty, not "N".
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

// Many rows at once stand as the same rows appended one by one would, with one change and one
// append told for all of them; nothing to append tells nothing.
TEST(EventListTest, AppendingManyRowsStandsAsOneByOneWithOneSignalOfEachKind)
{
    const std::vector<EventRow> rows = {EventList::newEvent("01-01-2027", "", "a"),
                                        EventList::newEvent("Monday : Weekly", "2", "b"),
                                        EventList::newEvent("03-xx-xx : Monthly", "0", "c")};
    for (const size_t count : {size_t(0), size_t(1), rows.size()}) {
        SCOPED_TRACE(count);
        // The count is cast to a signed type for the iterator arithmetic.
        const std::vector<EventRow> some(rows.begin(), rows.begin() + long(count));
        EventList oneByOne, atOnce;
        for (EventList* list : {&oneByOne, &atOnce})
            list->appendEvent("09-09-2026", "1", "there before");
        for (const EventRow& r : some)
            oneByOne.appendEvent(r.dateText, r.noticeDays, r.description);

        QSignalSpy changed(&atOnce, &EventList::rowChanged);
        QSignalSpy appended(&atOnce, &EventList::rowsAppended);
        QSignalSpy appendedOne(&atOnce, &EventList::rowAppended);
        // With three rows, the one-by-one list holds "there before", the three events and a blank
        // row, five in all, so `appendEvents` must return 4.
        EXPECT_EQ(atOnce.appendEvents(some), oneByOne.rowCount() - 1);
        EXPECT_EQ(atOnce.eventRows(), oneByOne.eventRows());
        ASSERT_EQ(atOnce.rowCount(), oneByOne.rowCount());
        EXPECT_TRUE(atOnce.row(atOnce.rowCount() - 1).isBlank());
        // Appending many rows never uses the single-row signal.
        EXPECT_EQ(appendedOne.count(), 0);
        if (count == 0) {
            EXPECT_EQ(changed.count() + appended.count(), 0);
            continue;
        }
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.at(0).at(0).toInt(), 1);  // the blank row that held the first
        ASSERT_EQ(appended.count(), 1);
        // The appended range starts after the filled blank row; for three rows it is 2 to 4.
        EXPECT_EQ(appended.at(0).at(0).toInt(), 2);
        EXPECT_EQ(appended.at(0).at(1).toInt(), int(count) + 1);  // the new blank row
    }
}

}  // namespace
