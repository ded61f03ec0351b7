#include "frames/library/ImportSheetModel.h"

#include "widgets/Fonts.h"

void ImportSheetModel::setRows(const QVector<QStringList>* rows, int columns) {
    beginResetModel();
    rows_ = rows;
    columns_ = rows ? columns : 0;
    endResetModel();
}

int ImportSheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !rows_ ? 0 : int(rows_->size());
}

int ImportSheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant ImportSheetModel::data(const QModelIndex& index, int role) const {
    if (!rows_ || index.row() >= rows_->size()) return {};
    if (role == Qt::DisplayRole) {
        const QStringList& row = (*rows_)[index.row()];
        return index.column() < row.size() ? row[index.column()] : QString();
    }
    if (role == Qt::FontRole) return spanishFont(13);
    return {};
}

QVariant ImportSheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return QStringLiteral("A%1").arg(section + 1);
}
