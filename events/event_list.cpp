#include "events/event_list.h"

namespace vorundix {

namespace {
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

EventList::EventList(QObject* parent) : QObject(parent), m_rows(1) {}

const std::string& EventList::cell(EventColumn column, int row) const
{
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
    m_rows.emplace_back();
    emit wasReset();
}

int EventList::appendEvent(const std::string& dateText, const std::string& noticeText,
                           const std::string& description)
{
    const int last = rowCount() - 1;
    m_rows[size_t(last)] = {dateText, noticeText.empty() ? "0" : noticeText, description,
                            kNotPending};
    emit rowChanged(last);
    emit rowAboutToBeAppended(last + 1);
    m_rows.emplace_back();
    emit rowAppended(last + 1);
    return last + 1;
}

void EventList::clearRow(int row)
{
    m_rows.at(size_t(row)) = EventRow{};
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
    if (hint >= 0 && hint < scanCount() && matches(row(hint)))
        return hint;
    for (int r = 0; r < scanCount(); ++r) {
        if (matches(row(r)))
            return r;
    }
    return -1;
}

}  // namespace vorundix
