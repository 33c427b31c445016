// What a screen reader announces in the Events Manager: each list by its label, each column of
// the events list by its name, each control of the repeat dialog by its name.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QComboBox>
#include <QAbstractItemView>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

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

// The letter after "&" in a button's or a label's text; none without one.
QChar mnemonic(const QWidget* w)
{
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    const auto* label = qobject_cast<const QLabel*>(w);
    const QString text = button ? button->text() : label ? label->text() : QString();
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    return at < 0 || at + 1 >= text.size() ? QChar() : text.at(at + 1).toLower();
}

// Fails for each letter two controls of `window` share.
void expectOwnMnemonics(const QWidget& window)
{
    QList<QChar> taken;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        const QChar key = mnemonic(w);
        if (key.isNull())
            continue;
        EXPECT_FALSE(taken.contains(key)) << w->objectName().toStdString();
        taken << key;
    }
}

TEST_F(ManagerAccessibilityTest, RepeatButtonIsNamedAndReachedByTab)
{
    start();
    child<QRadioButton>(form(), "rbWeekly")->click();
    auto* button = child<QPushButton>(form(), "btnRepeat");
    EXPECT_EQ(reader(button)->text(QAccessible::Name), "Repeat...");
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(mnemonic(button), QLatin1Char('r'));
    expectOwnMnemonics(form());
}

// Every control of the dialog, for each kind that has one, is announced by a name and has a
// mnemonic of its own.
TEST_F(ManagerAccessibilityTest, RepeatDialogControlsAreNamed)
{
    start();
    for (const char* kind : {"rbWeekly", "rbMonthly", "rbYearly"}) {
        SCOPED_TRACE(kind);
        child<QRadioButton>(form(), kind)->click();
        int controls = 0;
        QTimer whenUp;
        whenUp.setSingleShot(true);
        QObject::connect(&whenUp, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            expectOwnMnemonics(*dialog);
            for (QWidget* w : dialog->findChildren<QWidget*>()) {
                if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QAbstractSpinBox*>(w) &&
                    !qobject_cast<QComboBox*>(w))
                    continue;
                ++controls;
                EXPECT_FALSE(reader(w)->text(QAccessible::Name).isEmpty())
                    << w->objectName().toStdString();
                EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus) << w->objectName().toStdString();
            }
            dialog->reject();
        });
        whenUp.start(0);
        child<QPushButton>(form(), "btnRepeat")->click();
        EXPECT_GE(controls, 5);  // the dialog was there, with its OK and Cancel
    }
}

}  // namespace
