#pragma once

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <vector>

#include "store/ClipSource.h"
#include "store/SealedTexts.h"

// A frame's copy of its lesson: a table of the in-memory database "MEMORY" with a cursor over its
// rows in ID order. Displays, speaking and judging work on the current record; drills use it as a
// queue (remove the current word, move it to the back). The engine's table holds the columns and
// receives a restored copy; the rows themselves live here, so loading, moving, changing and
// reading never pass through the engine and a lesson opens at the speed of its source query. A
// lesson's rows may leave their clip fields in the book (see appendRows): such a field reads from
// the book when asked for and is written out in full when the table is saved.
class WorkingTable : public QObject {
    Q_OBJECT
  public:
    explicit WorkingTable(QString tableName, QObject* parent = nullptr);

    const QString& tableName() const { return table_; }

    // Drops and creates the table from the frame's script (see translateTableScript) and opens it
    // empty. False when the engine refuses the script.
    bool create(const QStringList& scriptLines);
    void close();
    bool isOpen() const { return open_; }

    QStringList fields() const { return fields_; }
    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    // Position from 1; 0 when the table is empty.
    int recNo() const { return rows_.empty() ? 0 : current_ + 1; }
    bool isFirst() const { return current_ == 0; }
    bool isLast() const { return current_ + 1 >= recordCount(); }

    void first();
    void last();
    bool next();   // false (and no move) on the last record
    bool prior();  // false (and no move) on the first record
    void moveTo(int recNo);

    // A clip field left in the book is read from it here (one row, by key).
    QVariant value(const QString& field) const;
    QString text(const QString& field) const { return value(field).toString(); }
    QByteArray blob(const QString& field) const { return value(field).toByteArray(); }
    QVariant valueAt(int recNo, const QString& field) const;
    // Sets one field of the current record.
    bool setValue(const QString& field, const QVariant& value);

    // Appends a record (fields not given stay null) and makes it current.
    bool append(const QVariantMap& values);

    // A row of a lesson: values in fields() order (the ID is assigned) and the rowid of its
    // source row, whose clip fields stay there.
    struct SourceRow {
        QVector<QVariant> values;
        qint64 key = 0;
    };
    // Appends rows, their clip fields (clips->fields()) left in the book, notifications held; the
    // table then goes to its first record. Without clips the rows are stored as given. The
    // fields of texts hold stored (enciphered) values, deciphered when first read.
    bool appendRows(std::vector<SourceRow> rows, const std::shared_ptr<const ClipSource>& clips,
                    const std::shared_ptr<const SealedTexts>& texts = nullptr);
    // Deletes the current record; the following one becomes current, or the preceding one
    // when the last was deleted.
    bool removeCurrent();
    // Deletes the current record and appends it again with every field (clips and flag
    // included), then goes to the first record. One notification, on the first record.
    bool moveCurrentToBack();

    // While held, no notification is sent and views are not refreshed; the release refreshes
    // views once and, if the record changed meanwhile, notifies once.
    void holdNotifications();
    void releaseNotifications();

    // Copies the table into another database (e.g. "UnFinishedDB"), replacing its table there;
    // clips left in the book are read and written with their rows, so the copy stands alone.
    bool saveTo(const QString& alias, const QString& savedTable) const;
    // Replaces this table with a copy of a saved table and opens it on the first record.
    // False (and the working table left closed) when the saved table is missing or damaged.
    bool restoreFrom(const QString& alias, const QString& savedTable);

  signals:
    // The current record changed: a move, an append, a removal or a reload.
    void afterScroll();
    // Views: the whole content changes now / has changed.
    void aboutToReset();
    void didReset();
    // Views: one row's values changed.
    void rowChanged(int row);

  private:
    struct Row {
        qint64 id = 0;
        mutable QVector<QVariant> values;  // a sealed text is replaced by its plain text once read
        // Clip fields still in the book: a bit per column, read from clips by key.
        std::shared_ptr<const ClipSource> clips;
        qint64 key = 0;
        quint32 inBook = 0;
        // Text fields still as stored: a bit per column, deciphered by texts when read.
        std::shared_ptr<const SealedTexts> texts;
        mutable quint32 sealed = 0;
    };
    QSqlDatabase memory() const;
    int column(const QString& field) const;
    // Takes the engine's rows (none after a create, the saved ones after a restore) into the
    // mirror and opens the table on its first record.
    bool reopen();
    bool loadRows();
    void pushRow(Row row);
    QVariant read(const Row& row, int column) const;
    quint32 columnBits(const QStringList& fields) const;
    void setCurrent(int index, bool force);
    void beginChange();
    void endChange();

    QString table_;
    QStringList script_;         // of the last create
    qint64 schemaVersion_ = -1;  // the engine's schema after it
    QStringList fields_;
    QHash<QString, int> columns_;  // lower-case field name → index
    int idColumn_ = -1;
    std::vector<Row> rows_;
    int current_ = 0;
    bool open_ = false;
    int hold_ = 0;
    bool pendingScroll_ = false;
    qint64 nextId_ = 1;  // IDs grow and are never reused, as the engine's AUTOINCREMENT numbers
};
