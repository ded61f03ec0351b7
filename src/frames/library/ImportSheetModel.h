#pragma once

#include "store/sheets/Spreadsheet.h"

#include <QAbstractTableModel>
#include <QVector>

// The preview grid of the import dialogs: the sheet's first rows, one column per sheet column
// holding data, titled A1, A2, … by its place in the sheet (the names the column choices list),
// followed by the field name for a deck.
class ImportSheetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows the first `rows` sheet rows of sheet (which must outlive the model's use of it).
    void setSheet(const SheetData* sheet, int rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    const SheetData* sheet_ = nullptr;
    QVector<int> rowAt_;  // kept row of each shown sheet row, -1 for an empty one
};
