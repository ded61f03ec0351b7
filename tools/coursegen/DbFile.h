#pragma once

#include "store/Schema.h"

#include <QSqlDatabase>
#include <QString>

namespace coursegen {

// A database file written whole: it is made under a temporary name beside its final path
// and renamed over it only when complete, so a failed build never leaves half a database.
class DbFile {
  public:
    explicit DbFile(QString finalPath);
    ~DbFile();  // removes the temporary file unless install() succeeded
    DbFile(const DbFile&) = delete;
    DbFile& operator=(const DbFile&) = delete;

    // Creates the temporary file with the tables of kind and starts one transaction.
    bool open(Schema::Kind kind);
    QSqlDatabase& db() { return db_; }
    // Runs one statement with positional values; false (and the error kept) on failure.
    bool insert(const QString& sql, const QVariantList& values);
    // Commits, closes, flushes to disk and renames over the final path.
    bool install();

    QString error() const { return error_; }

  private:
    QString finalPath_;
    QString tempPath_;
    QString connection_;
    QSqlDatabase db_;
    bool installed_ = false;
    QString error_;
};

// Replaces path with bytes the same way (temporary file, flush, rename).
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace coursegen
