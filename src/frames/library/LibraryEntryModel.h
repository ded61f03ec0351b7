#pragma once

#include "store/UserLibrary.h"

#include <QAbstractTableModel>

// The grid of a library frame: the entries of the current group, deciphered once when the group
// is loaded (painting reads the clear texts). Words show 单词/词性/词意, sentences 句子/句意;
// the vertical header numbers the rows.
class LibraryEntryModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit LibraryEntryModel(bool words, QObject* parent = nullptr);

    void setEntries(QList<LibraryEntry> entries);
    const QList<LibraryEntry>& entries() const { return entries_; }
    const LibraryEntry* entry(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    bool words_;
    QList<LibraryEntry> entries_;
};
