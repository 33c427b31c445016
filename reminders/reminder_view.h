#pragma once

#include <QTextCursor>
#include <QTextEdit>

#include <vector>

#include "reminders/reminder_items.h"

namespace vorundix {

// A read-only, selectable, scrollable view of styled text items. Item texts are shown as
// plain text, never read as markup. Items added reach the screen when the view is laid out.
class ReminderView : public QTextEdit, public ReminderSink {
    Q_OBJECT
public:
    explicit ReminderView(QWidget* parent = nullptr);

    void clearItems() override;
    void addItem(const ReminderItem& item) override;
    int itemCount() const override { return int(m_items.size()); }
    void layOut() override;
    const std::vector<ReminderItem>& items() const { return m_items; }

    static QTextCharFormat styleFormat(int style, const QColor& windowText);

private:
    void insertNewItems();

    std::vector<ReminderItem> m_items;
    size_t m_inserted = 0;  // items already in the document
    QTextCursor m_end;      // kept at the end of the document
    bool m_lineStarted = false;  // the document's first block is still unused when false
};

}  // namespace vorundix
