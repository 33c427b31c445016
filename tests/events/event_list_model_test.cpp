/*
 * Checks that EventListModel mirrors the EventList it is built on. Its rows are the list's rows,
 * including the blank last row, and its four columns hold the date text, notice days, description
 * and pending flag in that order. Each change to the list must reach the model, and
 * QAbstractItemModelTester in Fatal mode aborts on any broken model rule along the way.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "events/event_list_model.h"

using namespace vorundix;

namespace {

TEST(EventListModelTest, FollowsEveryChangeOfTheList)
{
    EventList list;
    EventListModel model(list);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // One event gives two rows, the event and the blank row after it.
    list.appendEvent("05-12-2026", "3", "Dentist");
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.index(0, 0).data().toString(), "05-12-2026");
    EXPECT_EQ(model.index(0, 3).data().toString(), "N");
    EXPECT_EQ(model.index(1, 2).data().toString(), "");

    list.setDescription(0, "Dentist at 9");
    EXPECT_EQ(model.index(0, 2).data().toString(), "Dentist at 9");
    list.clearRow(0);
    EXPECT_EQ(model.index(0, 0).data().toString(), "");
    list.reset({{"Monday : Weekly", "1", "Gym", "Y"}, {"01-01-2027", "0", "New year", "N"}});
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(1, 2).data().toString(), "New year");
    // Cells are read-only: editing goes through the list, not the view.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

// Many events at once reach a view as one insertion: the rows it did not have yet.
TEST(EventListModelTest, FollowsManyRowsAppendedAtOnce)
{
    EventList list;
    list.appendEvent("05-12-2026", "3", "Dentist");
    EventListModel model(list);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    // With one event there before, row 1 is the blank row that takes the first new event. The
    // other two plus a new blank row become rows 2 to 4, which is why the single rowsInserted
    // signal reports a first row of 2 and a last row of 4.
    list.appendEvents({EventList::newEvent("Monday : Weekly", "1", "Gym"),
                       EventList::newEvent("01-01-2027", "0", "New year"),
                       EventList::newEvent("02-01-2027", "0", "Day after")});
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.index(1, 2).data().toString(), "Gym");
    EXPECT_EQ(model.index(3, 2).data().toString(), "Day after");
    EXPECT_EQ(model.index(4, 0).data().toString(), "");
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 2);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 4);
}

}  // namespace
