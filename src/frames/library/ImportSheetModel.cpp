/*
 * Shows a SheetData in a table without copying it; the model keeps only a pointer. setSheet builds
 * rowAt_, which maps each shown sheet row to the entry of sheet->rows holding it, or -1 where the
 * sheet kept no row. data finds a cell by binary search on its column.
 */
#include "frames/library/ImportSheetModel.h"

#include "widgets/Fonts.h"

#include <algorithm>

void ImportSheetModel::setSheet(const SheetData* sheet, int rows) {
    beginResetModel();
    sheet_ = sheet;
    rowAt_.clear();
    if (sheet) {
        // The shown row count is clamped to 0..rowCount, and every row starts empty. With rows 100
        // and a 40-row sheet, 40 rows all start at -1.
        rowAt_.fill(-1, std::clamp(rows, 0, sheet->rowCount));
        for (int i = 0; i < sheet->rows.size(); ++i) {
            const int index = sheet->rows[i].index;
            // Kept rows whose sheet index lies past the shown range are skipped.
            if (index < rowAt_.size()) rowAt_[index] = i;
        }
    }
    endResetModel();
}

int ImportSheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rowAt_.size());
}

int ImportSheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !sheet_ ? 0 : int(sheet_->columns.size());
}

QVariant ImportSheetModel::data(const QModelIndex& index, int role) const {
    if (!sheet_ || index.row() >= rowAt_.size() || index.column() >= sheet_->columns.size())
        return {};
    if (role == Qt::FontRole) return spanishFont(13);
    if (role != Qt::DisplayRole) return {};
    const int kept = rowAt_[index.row()];
    if (kept < 0) return QString();
    const QVector<SheetCell>& cells = sheet_->rows[kept].cells;
    const int column = sheet_->columns[index.column()];
    // This relies on each row's cells being sorted by column. With cells at columns 0 and 3, a
    // search for column 2 lands on 3, does not match, and gives an empty cell.
    const auto at = std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const SheetCell& c, int col) { return c.column < col; });
    return at != cells.end() && at->column == column ? at->text : QString();
}

QVariant ImportSheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    if (!sheet_ || section >= sheet_->columns.size()) return {};
    // Sheet columns count from 0, so column 0 is titled A1; a deck's field title follows after a
    // space.
    const QString name = QStringLiteral("A%1").arg(sheet_->columns[section] + 1);
    const QString title = sheet_->titles.value(section);
    return title.isEmpty() ? name : name + QLatin1Char(' ') + title;
}
