/*
 * Holds the rows in a vector that always ends with one blank row, and announces every change
 * through signals placed around it. Appending fills that blank row, then adds a new one between an
 * about-to signal and a done signal. reset and the batch append work the same way for many rows,
 * so a view that follows the signals always agrees with rowCount().
 */
#include "events/event_list.h"

#include <iterator>

namespace vorundix {

namespace {
// PendingFlag, and any value outside the four, maps to pendingFlag.
std::string EventRow::*member(EventColumn column)
{
    switch (column) {
    case EventColumn::DateText: return &EventRow::dateText;
    case EventColumn::NoticeDays: return &EventRow::noticeDays;
    case EventColumn::Description: return &EventRow::description;
    case EventColumn::PendingFlag: break;
    }
    return &EventRow::pendingFlag;
}
}  // namespace

// Starts with the trailing blank row, so scanCount() is 0 and appendEvent() has a row to fill.
EventList::EventList(QObject* parent) : QObject(parent), m_rows(1) {}

const std::string& EventList::cell(EventColumn column, int row) const
{
    // at() throws std::out_of_range for a row outside the vector.
    return m_rows.at(size_t(row)).*member(column);
}

void EventList::setCell(EventColumn column, int row, const std::string& text)
{
    m_rows.at(size_t(row)).*member(column) = text;
    emit rowChanged(row);
}

void EventList::reset(std::vector<EventRow> rows)
{
    emit aboutToReset();
    m_rows = std::move(rows);
    // The blank row is added after the move, so an empty vector gives a list of one blank row.
    m_rows.emplace_back();
    emit wasReset();
}

EventRow EventList::newEvent(const std::string& dateText, const std::string& noticeText,
                             const std::string& description)
{
    return {dateText, noticeText.empty() ? "0" : noticeText, description, kNotPending};
}

int EventList::appendEvent(const std::string& dateText, const std::string& noticeText,
                           const std::string& description)
{
    return appendEvent(newEvent(dateText, noticeText, description));
}

int EventList::appendEvent(EventRow row)
{
    const int last = rowCount() - 1;
    // With two events and the blank row, last is 2: row 2 is filled and the new blank row 3 is
    // returned.
    m_rows[size_t(last)] = std::move(row);
    emit rowChanged(last);
    // This is announced before the vector grows, so a view's insert begins while the count is
    // still the old one.
    emit rowAboutToBeAppended(last + 1);
    m_rows.emplace_back();
    emit rowAppended(last + 1);
    return last + 1;
}

int EventList::appendEvents(std::vector<EventRow> rows)
{
    const int blank = rowCount() - 1;
    // With no rows, nothing changes and no signal is sent.
    if (rows.empty())
        return blank;
    // The first fills the blank row and the rest follow it with a new blank row, exactly as
    // the same rows appended one by one would stand.
    const int last = blank + int(rows.size());
    m_rows[size_t(blank)] = std::move(rows.front());
    emit rowChanged(blank);
    emit rowsAboutToBeAppended(blank + 1, last);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin() + 1),
                  std::make_move_iterator(rows.end()));
    m_rows.emplace_back();
    emit rowsAppended(blank + 1, last);
    // Given blank row 2 and three rows: row 2 is filled, rows 3 and 4 follow, row 5 is blank, rows
    // 3 to 5 are signalled, and 5 is returned.
    return last;
}

void EventList::clearRow(int row)
{
    // The row stays in place as a blank row, so later rows keep their indices.
    m_rows.at(size_t(row)) = EventRow{};
    emit rowChanged(row);
}

void EventList::replaceRow(int row, EventRow event)
{
    m_rows.at(size_t(row)) = std::move(event);
    emit rowChanged(row);
}

void EventList::setDescription(int row, const std::string& description)
{
    setCell(EventColumn::Description, row, description);
}

void EventList::setPendingFlag(int row, const std::string& flag)
{
    setCell(EventColumn::PendingFlag, row, flag);
}

int EventList::findRow(int hint, const std::function<bool(const EventRow&)>& matches) const
{
    // Both the hint check and the scan stop before the trailing blank row, so it is never found.
    if (hint >= 0 && hint < scanCount() && matches(row(hint)))
        return hint;
    for (int r = 0; r < scanCount(); ++r) {
        if (matches(row(r)))
            return r;
    }
    return -1;
}

}  // namespace vorundix
