/*
 * Presents EventList as a flat, read-only table and forwards the list's signals as the matching
 * model notifications. Every cell shows the row's text as stored. Only the date column's tooltip
 * and accessible text add the row's repeat summary.
 */
#include "events/event_list_model.h"

#include <array>

#include "events/row_repeat.h"

namespace vorundix {

namespace {
// Listed in EventColumn order and used only as accessible header text.
const std::array<const char*, kEventColumnCount> kColumnNames = {"Date (D-M-Y)", "Days Notice",
                                                                 "Description", "Pending"};
}  // namespace

EventListModel::EventListModel(EventList& list, QObject* parent)
    : QAbstractTableModel(parent), m_list(list)
{
    // Each pair of list signals brackets the change to the vector. beginResetModel and
    // beginInsertRows therefore run before the rows change, and the end calls run after.
    connect(&list, &EventList::aboutToReset, this, [this] { beginResetModel(); });
    connect(&list, &EventList::wasReset, this, [this] { endResetModel(); });
    connect(&list, &EventList::rowAboutToBeAppended, this,
            [this](int row) { beginInsertRows({}, row, row); });
    connect(&list, &EventList::rowAppended, this, [this] { endInsertRows(); });
    connect(&list, &EventList::rowsAboutToBeAppended, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&list, &EventList::rowsAppended, this, [this] { endInsertRows(); });
    connect(&list, &EventList::rowChanged, this, [this](int row) {
        // Any change to a row marks all four of its columns, for the display role only.
        emit dataChanged(index(row, 0), index(row, kEventColumnCount - 1), {Qt::DisplayRole});
    });
}

int EventListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent has no children, which keeps the table flat.
    return parent.isValid() ? 0 : m_list.rowCount();
}

int EventListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kEventColumnCount;
}

QVariant EventListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const std::string& cell = m_list.cell(EventColumn(index.column()), index.row());
    // the grid shows the date text alone; a rule or a first year is told beside it
    if (index.column() == int(EventColumn::DateText) &&
        (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)) {
        // When the row's repeatSummary is empty, a tooltip request falls through and gets nothing,
        // while accessible text gets the cell alone.
        const std::string summary = repeatSummary(m_list.row(index.row()));
        if (!summary.empty())
            return QString::fromStdString(cell + ", " + summary);
    }
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    return QString::fromStdString(cell);
}

QVariant EventListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kEventColumnCount ||
        role != Qt::AccessibleTextRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(kColumnNames[size_t(section)]);
}

Qt::ItemFlags EventListModel::flags(const QModelIndex& index) const
{
    // Cells are not editable; rows change only through EventList.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace vorundix
