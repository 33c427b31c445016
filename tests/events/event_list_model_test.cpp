#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "events/event_list_model.h"

using namespace vorundix;

namespace {

TEST(EventListModelTest, FollowsEveryChangeOfTheList)
{
    EventList list;
    EventListModel model(list);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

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
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

}  // namespace
