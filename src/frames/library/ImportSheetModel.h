#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

// The preview grid of the import dialogs: the sheet's rows as texts, columns titled A1, A2, …
// (the names the column choices list).
class ImportSheetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QVector<QStringList>* rows, int columns);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    const QVector<QStringList>* rows_ = nullptr;
    int columns_ = 0;
};
