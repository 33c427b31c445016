#pragma once

#include <QAbstractTableModel>

#include "events/event_list.h"

namespace vorundix {

// Shows the one EventList cell for cell (four columns, blank rows included); read-only.
class EventListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit EventListModel(EventList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The columns' names, for screen readers: the view shows no header.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    EventList& m_list;
};

}  // namespace vorundix
