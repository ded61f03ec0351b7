/*
 * Turns spreadsheet rows into word or sentence entries of the learner's library. sheetRows cuts a
 * read sheet down to the plan's columns and renumbers the plan to match. entryRows then trims the
 * rows and drops empty ones, and unstorable lists texts the code pages cannot hold. run writes the
 * kept rows under one write transaction, using batched inserts for entries and new groups. The
 * plan's column indexes are shared by all four steps, so sheetRows must rewrite them before the
 * others read rows it returned.
 */
#include "store/LibraryImport.h"

#include "store/BulkInsert.h"
#include "store/Databases.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace LibraryImport {

namespace {

// Entries written per statement: the table's sequence is then updated once per batch.
constexpr int kRowsPerStatement = 32;

// An index outside the row, including -1 for "no column", reads as an empty text, so short rows
// and unset columns need no separate checks.
QString cell(const QStringList& row, int column) {
    return column >= 0 && column < row.size() ? row[column] : QString();
}

}  // namespace

QString groupName(const QString& unit, int number) {
    // For example, unit "U1" and number 3 give "U1第3组".
    return unit + QStringLiteral("第") + QString::number(number) + QStringLiteral("组");
}

QVector<QStringList> entryRows(const QVector<QStringList>& rows, const ImportPlan& plan,
                               int* skipped) {
    QVector<QStringList> kept;
    kept.reserve(rows.size());
    int noText = 0;
    // The header row is index 0 only while skipFirst holds; every other row is judged on its own.
    for (qsizetype r = plan.skipFirst ? 1 : 0; r < rows.size(); ++r) {
        // Most rows need no trimming: they are kept as they are, not copied.
        bool empty = true, untrimmed = false;
        for (const QString& text : rows[r]) {
            const QStringView trimmed = QStringView(text).trimmed();
            // A row counts as empty only when every cell is blank after trimming, and such rows
            // are not counted in *skipped.
            empty = empty && trimmed.isEmpty();
            untrimmed = untrimmed || trimmed.size() != text.size();
        }
        if (empty) continue;
        QStringList row = rows[r];
        if (untrimmed)
            for (QString& text : row) text = text.trimmed();
        // The empty-word test runs on the trimmed row, so a word made only of spaces counts as
        // skipped rather than imported.
        if (cell(row, plan.textColumn).isEmpty()) {
            ++noText;
            continue;
        }
        kept << row;
    }
    if (skipped) *skipped = noText;
    return kept;
}

// numbers must not be null; it is cleared and then filled in step with the returned rows.
QVector<QStringList> sheetRows(const SheetData& sheet, ImportPlan& plan, QVector<int>* numbers) {
    // Each set column becomes its position in the compact row. For example, text 4, part of speech
    // -1 and meaning 2 give wanted [4, -1, 2], and the plan's columns become 0, -1 and 2. The
    // unset slot stays as -1 and is never filled.
    int* const columns[] = {&plan.textColumn, &plan.partOfSpeechColumn, &plan.meaningColumn};
    QList<int> wanted;
    for (int* c : columns) {
        wanted << *c;
        if (*c >= 0) *c = int(wanted.size()) - 1;
    }
    QVector<QStringList> rows;
    numbers->clear();
    for (const SheetRow& row : sheet.rows) {
        QStringList texts(wanted.size());
        bool any = false;
        for (const SheetCell& c : row.cells) {
            for (int i = 0; i < wanted.size(); ++i) {
                if (wanted[i] != c.column) continue;
                texts[i] = c.text;
                any = true;
            }
        }
        // The header row keeps its place even when empty, so "skip the first row" means it.
        if (!any && !(row.index == 0 && plan.skipFirst)) continue;
        // When no sheet row 0 reached the result, the first kept row is data, so skipFirst is
        // cleared to keep it from being thrown away.
        if (rows.isEmpty() && row.index != 0 && plan.skipFirst) plan.skipFirst = false;
        rows << texts;
        *numbers << row.index + 1;
    }
    return rows;
}

QList<Unstorable> unstorable(const QVector<QStringList>& rows, const ImportPlan& plan, int limit,
                             const QVector<int>& numbers) {
    QList<Unstorable> found;
    // The scan stops as soon as limit rows are found, so a limit of 0 or less returns nothing.
    for (qsizetype r = plan.skipFirst ? 1 : 0; r < rows.size() && found.size() < limit; ++r) {
        // Words are checked against the Western page and meanings against the Chinese page, which
        // matches how StoreKeys stores the two fields.
        const QString characters =
            unstorableCharacters(cell(rows[r], plan.textColumn).trimmed(), CodePage::Western1252) +
            unstorableCharacters(cell(rows[r], plan.meaningColumn).trimmed(), CodePage::Chinese);
        // Without sheet numbers, the row's own position from 1 is reported.
        const int number = r < numbers.size() ? numbers[r] : int(r) + 1;
        if (!characters.isEmpty()) found << Unstorable{number, characters};
    }
    return found;
}

ImportResult run(const QString& alias, const LibraryKind& kind, const StoreKeys::FieldKeys& keys,
                 const ImportPlan& plan, const QVector<QStringList>& rows,
                 const std::function<bool(int, int)>& progress) {
    ImportResult result;
    // Rows are filtered before the transaction starts, so total and skipped are known before any
    // write.
    const QVector<QStringList> entries = entryRows(rows, plan, &result.skipped);
    const int total = int(entries.size());
    QSqlDatabase db = Databases::instance().database(alias);
    // The write lock first: the transaction reads before it writes, and a read lock cannot
    // wait for the clip maker's write to end without risking a deadlock the engine refuses.
    QSqlQuery begin(db);
    if (!db.isOpen() || !begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        // A closed connection has no statement error, so the connection's own message is reported
        // instead.
        result.error = db.isOpen() ? begin.lastError().text() : db.lastError().text();
        return result;
    }
    // The BEGIN statement is released so it does not stay active beside the later statements.
    begin.finish();
    // Each failure rolls back and returns a result with no new groups and nothing imported, but
    // the skipped count from entryRows is kept.
    const auto fail = [&](const QString& error) {
        db.rollback();
        result.error = error;
        result.newGroups.clear();
        result.imported = 0;
        return result;
    };

    // Group names already in the library (any unit: full names are unique across units).
    QSet<QString> groups;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec("select Lesson From " + kind.groupTable)) return fail(q.lastError().text());
        while (q.next()) groups.insert(q.value(0).toString());
    }
    QStringList columns{kind.textField, kind.meaningField, QStringLiteral("Book"),
                        QStringLiteral("Unit"), QStringLiteral("Lesson")};
    if (kind.partOfSpeech) columns << QStringLiteral("CiXing");
    BulkInsert insert(db, kind.entryTable, columns, kRowsPerStatement);
    BulkInsert addGroup(db, kind.groupTable,
                        {QStringLiteral("Book"), QStringLiteral("Unit"), QStringLiteral("Lesson")});
    // Both inserts must be prepared before any write, so a bad table or column fails the import
    // before anything is written.
    if (!insert.isValid() || !addGroup.isValid()) return fail(insert.error());

    // A plan asking for fewer than kMinPerGroup entries per group is raised to that minimum.
    const int perGroup = std::max(plan.perGroup, kMinPerGroup);
    // The texts of a row in UTF-8, in buffers kept from row to row.
    const QByteArray book = kind.book.toUtf8();
    const QByteArray unit = plan.unit.toUtf8();
    QByteArray text, meaning, partOfSpeech, lesson = plan.group.toUtf8();
    qint64 rowid = 0;
    for (int e = 0; e < total; ++e) {
        // With no fixed group, entries 0 to 14 go to group 1 and 15 to 29 to group 2, and so on,
        // when perGroup is 15. A group whose name already exists is filled further and not
        // inserted again.
        if (plan.group.isEmpty() && e % perGroup == 0) {
            const QString group = groupName(plan.unit, e / perGroup + 1);
            lesson = group.toUtf8();
            if (!groups.contains(group)) {
                if (!addGroup.insert({kind.book, plan.unit, group}, -1, &rowid))
                    return fail(addGroup.error());
                groups.insert(group);
                result.newGroups << group;
            }
        }
        const QStringList& row = entries[e];
        // The enciphered texts are written into the reused buffers, so no new string is made per
        // entry.
        StoreKeys::encipherTo(kind.textCipher, cell(row, plan.textColumn), keys, text);
        StoreKeys::encipherTo(kind.meaningCipher, cell(row, plan.meaningColumn), keys, meaning);
        if (kind.partOfSpeech) partOfSpeech = cell(row, plan.partOfSpeechColumn).toUtf8();
        // The span takes only as many values as there are columns, so the part of speech is left
        // out when the kind has no such field.
        const QByteArrayView values[] = {text, meaning, book, unit, lesson, partOfSpeech};
        if (!insert.add(std::span(values, columns.size()))) return fail(insert.error());
        // Progress is reported after each 256 entries and after the last one. For example, e = 255
        // reports 256 of total.
        if (progress && (e % 256 == 255 || e + 1 == total) && !progress(e + 1, total)) {
            db.rollback();
            result.cancelled = true;
            result.newGroups.clear();
            return result;
        }
    }
    // finish is checked before commit, so a failure in the last batch still rolls back the whole
    // import.
    if (!insert.finish()) return fail(insert.error());
    if (!db.commit()) return fail(db.lastError().text());
    result.ok = true;
    result.imported = total;
    return result;
}

}  // namespace LibraryImport
