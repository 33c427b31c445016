#pragma once

#include <QTextCursor>
#include <QTextEdit>

#include <chrono>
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
    // In place of the items there were: the list is taken, not copied.
    void setItems(std::vector<ReminderItem> items);
    int itemCount() const override { return int(m_items.size()); }
    void layOut() override;
    const std::vector<ReminderItem>& items() const { return m_items; }

    static QTextCharFormat styleFormat(int style, const QColor& windowText);

    // Items that go in at once when a list is laid out: those of the first screen, and at most
    // this many. The rest follows once the view has painted them, so that a window with many
    // reminders shows at once.
    static constexpr size_t kFirstPiece = 300;
    // The rest goes in by then also when the view does not paint (its window minimised).
    static constexpr std::chrono::milliseconds kLatestRest{1000};

private:
    void insertNewItems(size_t upTo);
    // Where the items of the first screen end: as many lines as the window could show at the
    // smallest line height, and two more.
    size_t firstScreenEnd() const;

    std::vector<ReminderItem> m_items;
    size_t m_inserted = 0;       // items already in the document
    QTextCursor m_end;           // kept at the end of the document
    bool m_lineStarted = false;  // the document's first block is still unused when false
    bool m_restQueued = false;
};

}  // namespace vorundix
