#include "events/event_list.h"

namespace vorundix {

namespace {
std::string EventRow::*member(EventColumn column)
{
    switch (column) {
    case EventColumn::DateText: return &EventRow::DateText;
    case EventColumn::NoticeDays: return &EventRow::NoticeDays;
    case EventColumn::Description: return &EventRow::Description;
    case EventColumn::PendingFlag: break;
    }
    return &EventRow::PendingFlag;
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

int EventList::AppendEvent(const std::string& dateText, const std::string& noticeText,
                           const std::string& description)
{
    const int last = rowCount() - 1;
    m_rows[size_t(last)] = {dateText, noticeText.empty() ? "0" : noticeText, description, kNotPending};
    emit rowChanged(last);
    emit rowAboutToBeAppended(last + 1);
    m_rows.emplace_back();
    emit rowAppended(last + 1);
    return last + 1;
}

void EventList::ClearEventRow(int row)
{
    m_rows.at(size_t(row)) = EventRow{};
    emit rowChanged(row);
}

void EventList::SetDescription(int row, const std::string& description)
{
    setCell(EventColumn::Description, row, description);
}

void EventList::SetPendingFlag(int row, const std::string& flag)
{
    setCell(EventColumn::PendingFlag, row, flag);
}

}  // namespace vorundix
