/*
 * Shows a WorkingTable's records to Qt item views as a read-only grid. Rows are the table's
 * records, and columns are the fields chosen at construction, shown as strings. The constructor
 * relays the table's reset and row-change signals so that attached views reload or repaint.
 */
#include "store/WorkingTableModel.h"

#include "store/WorkingTable.h"

WorkingTableModel::WorkingTableModel(WorkingTable* table, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)) {
    // Reset notices come in begin/end pairs, so a view never reads the table halfway through a
    // reset.
    connect(table, &WorkingTable::aboutToReset, this, [this] { beginResetModel(); });
    connect(table, &WorkingTable::didReset, this, [this] { endResetModel(); });
    connect(table, &WorkingTable::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

int WorkingTableModel::rowCount(const QModelIndex& parent) const {
    // table_ is a QPointer, so a destroyed table reads as null and the model then reports no rows.
    return parent.isValid() || !table_ ? 0 : table_->recordCount();
}

int WorkingTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant WorkingTableModel::data(const QModelIndex& index, int role) const {
    if (!table_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // Records are addressed from 1 here, so view row 0 reads record 1. Only the display and
    // tooltip roles get the value, and they get it as text.
    return table_->valueAt(index.row() + 1, columns_[index.column()].field).toString();
}

QVariant WorkingTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers count from 1, matching the record numbers read in data().
    if (orientation == Qt::Vertical) return section + 1;
    return columns_.value(section).header;
}
