/*
 * Copies one lesson's sentences from the database opened under the alias Sentence_Data into a
 * freshly created working table, deciphering JuZi and JuYi with the given keys. load selects the
 * lesson's records, builds one source row per record together with its rowid, puts the rows in
 * study order and appends them with a clip source that points back at the book. When asked,
 * loadAlternatives then reads the lesson's extra answers from TB_SentenceAlt on the same
 * connection, after the sentence rows have been read.
 */
#include "frames/sentences/SentenceLesson.h"

#include "components/StudyOrder.h"
#include "store/ClipSource.h"
#include "store/Databases.h"
#include "store/WorkingTable.h"
#include "store/WorkingTableScripts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <memory>

namespace SentenceLesson {

namespace {

const QString kAlias = QStringLiteral("Sentence_Data");
const QString kTable = QStringLiteral("TB_Sentence");
const QString kAlternatives = QStringLiteral("TB_SentenceAlt");

void loadAlternatives(QSqlDatabase& db, const QString& lesson, const StoreKeys::FieldKeys& keys,
                      Alternatives& out) {
    // A book without the alternatives table leaves out untouched, so the hash that load cleared
    // stays empty.
    if (!db.tables().contains(kAlternatives, Qt::CaseInsensitive)) return;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("select s.JuZi, s.JuYi, a.JuZi From TB_SentenceAlt a Join "
                       "TB_Sentence s On s.rowid = a.Sentence Where s.Lesson=:dept1 "
                       "Order By a.rowid"));
    q.bindValue(QStringLiteral(":dept1"), lesson);
    if (!q.exec()) {
        reportDatabaseError(q.lastError().text());
        return;
    }
    using StoreKeys::Field;
    // Each alternative is filed under its parent sentence's deciphered (JuZi, JuYi) pair, and
    // several rows for one sentence append to the same list in rowid order.
    while (q.next()) {
        const QString answer = StoreKeys::decipher(Field::JuZi, q.value(2).toString(), keys);
        // An alternative that does not decipher comes out empty and is skipped, so no empty string
        // is ever a right answer.
        if (answer.isEmpty()) continue;
        out[{StoreKeys::decipher(Field::JuZi, q.value(0).toString(), keys),
             StoreKeys::decipher(Field::JuYi, q.value(1).toString(), keys)}]
            << answer;
    }
}

}  // namespace

int load(WorkingTable& table, const QString& lesson, bool random, const StoreKeys::FieldKeys& keys,
         Alternatives* alternatives) {
    // The hash is cleared first, so a failed load cannot leave the previous lesson's alternatives
    // behind.
    if (alternatives) alternatives->clear();
    table.create(WorkingTableScripts::sentences());
    const QStringList fields = table.fields();
    // Columns are found by name in the field list the script created, so each row vector matches
    // the table's layout.
    const auto at = [&fields](const char* field) {
        return static_cast<int>(fields.indexOf(QLatin1String(field)));
    };
    const int juZi = at("JuZi"), juYi = at("JuYi"), lessonField = at("Lesson");
    QSqlDatabase db = Databases::instance().database(kAlias);
    QSqlQuery source(db);
    source.setForwardOnly(true);
    source.prepare(
        QStringLiteral("select rowid, JuZi, JuYi, Lesson From TB_Sentence Where Lesson=:dept1"));
    source.bindValue(QStringLiteral(":dept1"), lesson);
    // If the book is not open or the query fails, the table is left empty on its first record and
    // 0 is returned. An error is reported only for a failed query on an open database.
    if (!db.isOpen() || !source.exec()) {
        if (db.isOpen()) reportDatabaseError(source.lastError().text());
        table.first();
        return 0;
    }
    std::vector<WorkingTable::SourceRow> found;
    while (source.next()) {
        // Each row is as wide as the table's field list, and fields not set below stay null. The
        // record's rowid travels with the row.
        WorkingTable::SourceRow row{QVector<QVariant>(fields.size()), source.value(0).toLongLong()};
        const QVariant sentence = source.value(1), meaning = source.value(2);
        if (!sentence.isNull())
            row.values[juZi] =
                StoreKeys::decipher(StoreKeys::Field::JuZi, sentence.toString(), keys);
        if (!meaning.isNull())
            row.values[juYi] =
                StoreKeys::decipher(StoreKeys::Field::JuYi, meaning.toString(), keys);
        row.values[lessonField] = source.value(3).toString();
        found.push_back(std::move(row));
    }
    // The count is taken here because found is moved into inStudyOrder further down.
    const int total = static_cast<int>(found.size());
    if (alternatives) loadAlternatives(db, lesson, keys, *alternatives);
    table.appendRows(inStudyOrder(std::move(found), random), ClipSource::ofBook(kAlias, kTable));
    return total;
}

}  // namespace SentenceLesson
