#pragma once

#include "store/sheets/Spreadsheet.h"

#include <QTemporaryFile>
#include <memory>

struct sqlite3;

// The text a learner sees in a deck note's field: markup and [sound:…] references removed,
// character references decoded, line breaks and block ends as spaces, spaces run together.
QString deckFieldText(QStringView html);

// A flash-card deck package (.apkg): a zip holding the collection, an SQLite database, either
// zstd-compressed ("collection.anki21b", taken when present) or plain ("collection.anki2").
// The collection is unpacked to a temporary file (bounded by kDeckBytes whatever the package
// says) that lives as long as the reader, and opened read-only. Each note type holding notes is
// one sheet, named after it; its notes are the rows, their fields the columns (field names in
// SheetData::titles).
class DeckReader : public Spreadsheet {
  public:
    ~DeckReader() override;
    static std::unique_ptr<Spreadsheet> open(const QString& path, SheetProblem* problem);

    QStringList sheetNames() const override { return names_; }
    SheetProblem readSheet(int index, const SheetReadLimits& limits, SheetData& out) override;

  private:
    DeckReader() = default;
    SheetProblem load(const QString& path);
    SheetProblem unpack(const QString& path);
    SheetProblem readTypes();

    std::unique_ptr<QTemporaryFile> collection_;
    sqlite3* db_ = nullptr;
    int progressCalls_ = 0;
    QStringList names_;
    QVector<qint64> types_;            // the note type of each sheet
    QVector<QStringList> fieldNames_;  // its field names in order
};
