// What a screen reader announces in the Events Manager: each list by its label, each column of
// the events list by its name.
#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QComboBox>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include "tests/support/app_fixture.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

class ManagerAccessibilityTest : public AppFixture {
protected:
    QAccessibleInterface* reader(QWidget* control)
    {
        QAccessibleInterface* found = QAccessible::queryAccessibleInterface(control);
        EXPECT_NE(found, nullptr) << control->objectName().toStdString();
        return found;
    }
};

TEST_F(ManagerAccessibilityTest, ListsAreAnnouncedByTheirLabels)
{
    start();
    const std::pair<const char*, const char*> lists[] = {{"cbDay", "lblDay"},
                                                         {"cbMonth", "lblMonth"},
                                                         {"cbWeekDay", "lblWeek"},
                                                         {"cbYear", "lblYear"},
                                                         {"cbNotice", "lblNotice"}};
    for (const auto& [name, labelName] : lists) {
        auto* list = child<QComboBox>(form(), name);
        auto* label = child<QLabel>(form(), labelName);
        EXPECT_EQ(label->buddy(), list) << name;
        QAccessibleInterface* box = reader(list);
        EXPECT_EQ(box->role(), QAccessible::ComboBox) << name;
        EXPECT_EQ(box->text(QAccessible::Name), label->text()) << name;
        EXPECT_EQ(box->text(QAccessible::Value), list->currentText()) << name;
        ASSERT_EQ(box->childCount(), 1) << name;  // the choices
        EXPECT_EQ(box->child(0)->childCount(), list->count()) << name;
    }
    // the reader opens the choices as a click does
    auto* notice = child<QComboBox>(form(), "cbNotice");
    reader(notice)->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(notice->view()->isVisible());
    notice->hidePopup();
}

TEST_F(ManagerAccessibilityTest, EventColumnsAreAnnouncedByName)
{
    start();
    auto* table = child<QTableView>(form(), "sgEventList");
    QAccessibleTableInterface* list = reader(table)->tableInterface();
    ASSERT_NE(list, nullptr);
    QStringList headers;
    for (int column = 0; column < list->columnCount(); ++column) {
        const auto cell = list->cellAt(0, column)->tableCellInterface()->columnHeaderCells();
        headers << (cell.isEmpty() ? QString() : cell.first()->text(QAccessible::Name));
    }
    EXPECT_EQ(headers, (QStringList{"Date (D-M-Y)", "Days Notice", "Description", "Pending"}));
    EXPECT_TRUE(table->horizontalHeader()->isHidden());  // shown as before: no header
}

}  // namespace
