#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

class WorkingTable;

// A read-only table model over a working table for QTableView: the chosen fields as columns,
// refreshed when the table changes.
class WorkingTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    struct Column {
        QString field;
        QString header;
    };
    WorkingTableModel(WorkingTable* table, QList<Column> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    QPointer<WorkingTable> table_;
    QList<Column> columns_;
};
