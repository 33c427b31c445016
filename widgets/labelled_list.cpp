/*
 * An accessibility factory, installed at the first LabelledList built, gives each LabelledList a
 * combo-box reader whose name stays the widget's own and whose value is the current text. The
 * reader offers the popup's view as its one child and toggles the popup for both its actions.
 */
#include "widgets/labelled_list.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>

namespace vorundix {

namespace {

class LabelledListReader : public QAccessibleWidget {
public:
    explicit LabelledListReader(LabelledList* list) : QAccessibleWidget(list, QAccessible::ComboBox)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? list()->currentText() : QAccessibleWidget::text(t);
    }
    // the choices, as Qt's own reader offers them
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        // A visible view means the popup is open, so either action toggles it.
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* labelledListReader(const QString& className, QObject* object)
{
    auto* list = dynamic_cast<LabelledList*>(object);
    // LabelledList has no Q_OBJECT, so its class name is QComboBox's; the dynamic_cast tells it
    // from other combo boxes.
    if (!list || className != QLatin1String(QComboBox::staticMetaObject.className()))
        return nullptr;
    return new LabelledListReader(list);
}

}  // namespace

LabelledList::LabelledList(QWidget* parent) : QComboBox(parent)
{
    // The static local makes the factory go in once, however many lists are built.
    static const bool readerInstalled = [] {
        QAccessible::installFactory(labelledListReader);
        return true;
    }();
    (void)readerInstalled;
}

}  // namespace vorundix
