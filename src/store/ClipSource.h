#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

struct sqlite3_stmt;

// Where the clips of rows loaded without them live: a table of the database file an alias named
// when the rows were loaded, each row found by its rowid. A lesson's text is copied at load; a
// clip is read when it is asked for, so a lesson opens in time independent of its clips.
class ClipSource {
  public:
    // Records the file alias is bound to now: if the alias later names another book, the rows
    // still read the file they came from.
    ClipSource(QString alias, QString table, QStringList fields);

    // The clips (Sound_Vq, Sound_Chi) of the rows of a book's entry table (TB_Word,
    // TB_Sentence): in the table itself in the course's books; for the learner's library bound
    // as a book, in its clip table under the entry's ID. None when the file has neither.
    static std::shared_ptr<const ClipSource> ofBook(const QString& alias,
                                                    const QString& entryTable);

    const QString& alias() const { return alias_; }
    const QStringList& fields() const { return fields_; }

    // The field of the source row key on the calling thread's connection; null when the row,
    // its table or its file is gone.
    QVariant fetch(const QString& field, qint64 key) const;
    // Every field of up to kRowsPerRead rows in one read (a listening file's next items), in
    // fields() order, by row key; rows that are gone are left out.
    static constexpr int kRowsPerRead = 8;
    QHash<qint64, QVariantList> fetchRows(const QList<qint64>& keys) const;

  private:
    QString connectionAlias() const;
    // Runs the kept statement selecting columns where the condition holds, its places bound to
    // keys; row is called on each row found.
    void read(const QString& columns, const QString& where, const QList<qint64>& keys,
              const std::function<void(sqlite3_stmt*)>& row) const;

    QString alias_;
    QString file_;  // relative to the program folder, as bound
    QString table_;
    QStringList fields_;
};
