#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

#include "events/event_row.h"

namespace vorundix {

// The one list of events while the program runs. It always ends with one blank row, which is
// where a new event goes. Views follow it through its signals.
class EventList : public QObject {
    Q_OBJECT
public:
    explicit EventList(QObject* parent = nullptr);

    int rowCount() const { return int(m_rows.size()); }
    const EventRow& row(int index) const { return m_rows.at(size_t(index)); }
    const std::string& cell(EventColumn column, int row) const;
    void setCell(EventColumn column, int row, const std::string& text);
    // Rows that hold events, the trailing blank row left out: 0 .. rowCount() - 2.
    int scanCount() const { return rowCount() - 1; }
    // A copy of those rows.
    std::vector<EventRow> eventRows() const { return {m_rows.begin(), m_rows.end() - 1}; }
    // The row that `matches`: `hint` when it still does, else the first that does; -1 for
    // none. Rows move when the list is read again, so a row is found by its content.
    int findRow(int hint, const std::function<bool(const EventRow&)>& matches) const;

    // Replaces everything with the given rows followed by the trailing blank row.
    void reset(std::vector<EventRow> rows);
    // A new event's row: no notice reads as "0", and it is not pending.
    static EventRow newEvent(const std::string& dateText, const std::string& noticeText,
                             const std::string& description);
    // Fills the trailing blank row and adds a new one after it; returns the new blank row.
    int appendEvent(const std::string& dateText, const std::string& noticeText,
                    const std::string& description);
    int appendEvent(EventRow row);
    // As appendEvent() for each row, but with one change and one append signalled, so that a
    // view follows a large import in one step; returns the new blank row.
    int appendEvents(std::vector<EventRow> rows);
    void clearRow(int row);
    // Puts `event` in the row's place, as a sync or an edit that changes every field does.
    void replaceRow(int row, EventRow event);
    void setDescription(int row, const std::string& description);
    void setPendingFlag(int row, const std::string& flag);

signals:
    void aboutToReset();
    void wasReset();
    void rowAboutToBeAppended(int row);
    void rowAppended(int row);
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended(int first, int last);
    void rowChanged(int row);

private:
    std::vector<EventRow> m_rows;
};

}  // namespace vorundix
