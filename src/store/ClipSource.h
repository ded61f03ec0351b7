#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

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
    // All fields of the row at once (one read where several clips of a row are wanted), in
    // fields() order; empty when the row, its table or its file is gone.
    QVariantList fetchAll(qint64 key) const;

  private:
    QString connectionAlias() const;
    QVariantList read(const QString& columns, int count, qint64 key) const;

    QString alias_;
    QString file_;  // relative to the program folder, as bound
    QString table_;
    QStringList fields_;
};
