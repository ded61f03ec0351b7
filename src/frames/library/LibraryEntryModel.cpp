/*
 * A read-only table over a list of LibraryEntry. setEntries replaces the whole list inside a model
 * reset. Word mode shows three columns (text, part of speech, meaning) and sentence mode two
 * (text, meaning). entry() is the bounds-checked lookup that data uses.
 */
#include "frames/library/LibraryEntryModel.h"

#include "widgets/Fonts.h"

LibraryEntryModel::LibraryEntryModel(bool words, QObject* parent)
    : QAbstractTableModel(parent), words_(words) {}

void LibraryEntryModel::setEntries(QList<LibraryEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

const LibraryEntry* LibraryEntryModel::entry(int row) const {
    // The pointer is into entries_ and stays valid only until the next setEntries.
    return row >= 0 && row < entries_.size() ? &entries_[row] : nullptr;
}

int LibraryEntryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries_.size());
}

int LibraryEntryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : (words_ ? 3 : 2);
}

QVariant LibraryEntryModel::data(const QModelIndex& index, int role) const {
    const LibraryEntry* e = entry(index.row());
    if (!e) return {};
    // The meaning is always the last column: column 2 of 3 for words, column 1 of 2 for sentences.
    // So column 1 shows the part of speech only in word mode.
    const bool meaning = index.column() == columnCount() - 1;
    if (role == Qt::DisplayRole) {
        if (meaning) return e->meaning;
        return index.column() == 0 ? e->text : e->partOfSpeech;
    }
    // Meanings use the Chinese font; words, parts of speech and sentences use the Spanish one.
    if (role == Qt::FontRole) return meaning ? chineseFont(14) : spanishFont(14);
    return {};
}

QVariant LibraryEntryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    static const QStringList wordTitles{QStringLiteral("单词"), QStringLiteral("词性"),
                                        QStringLiteral("词意")};
    static const QStringList sentenceTitles{QStringLiteral("句子"), QStringLiteral("句意")};
    const QStringList& titles = words_ ? wordTitles : sentenceTitles;
    // A section past the titles gives an empty header.
    return section >= 0 && section < titles.size() ? titles[section] : QVariant();
}
