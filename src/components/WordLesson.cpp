/*
 * Copies one lesson's words from the book's word database into a working table. load() creates the
 * table from the variant's script and reads every row of the lesson from TB_Word, placing each
 * value by field name. If a read fails, it reports the error and returns 0. Otherwise it appends
 * the rows in study order, together with a clip source pointing back at the book and the keys for
 * DanCi and CiYi.
 */
#include "components/WordLesson.h"

#include "components/StudyOrder.h"
#include "store/ClipSource.h"
#include "store/Databases.h"
#include "store/RowReader.h"
#include "store/StoreKeys.h"
#include "store/WorkingTable.h"
#include "store/WorkingTableScripts.h"

#include <memory>

namespace WordLesson {

QString tableName(Variant variant) {
    // Only Mini has a table name of its own; Learning and Review both use WordTemp and differ only
    // in their script.
    return variant == Variant::Mini ? QStringLiteral("WordMiniTemp") : QStringLiteral("WordTemp");
}

QStringList tableScript(Variant variant) {
    return variant == Variant::Review ? WorkingTableScripts::reviewWords()
                                      : WorkingTableScripts::words(tableName(variant));
}

QString meaningText(const QVariant& ciXing, const QVariant& ciYi, bool noneText) {
    const QString meaning = ciYi.toString();
    // For example, ciXing "n." and ciYi "book" give "[n.] book". An empty ciYi gives "无" or an
    // empty string, whatever the part of speech.
    if (meaning.isEmpty()) return noneText ? QStringLiteral("无") : QString();
    const QString pos = ciXing.toString();
    return pos.isEmpty() ? meaning : "[" + pos + "] " + meaning;
}

int load(WorkingTable& table, const QString& lesson, bool random, Variant variant,
         const StoreKeys::FieldKeys& keys) {
    table.create(tableScript(variant));
    const QStringList fields = table.fields();
    const auto at = [&fields](const char* field) {
        // indexOf gives -1 for a field the script does not define, and the indexes are used below
        // without a check, so each script must define every field named here.
        return static_cast<int>(fields.indexOf(QLatin1String(field)));
    };
    // Source columns in query order and where each goes; the clips stay in the book and are read
    // when a word is played.
    const int columns[] = {at("DanCi"),  at("YinBiao"), at("CiXing"), at("CiYi"),
                           at("Lesson"), at("Unit"),    at("Book")};
    const int flag = at("GD_Flag");
    QSqlDatabase db = Databases::instance().database(QStringLiteral("Word_Data"));
    RowReader source(db, QStringLiteral("select rowid, DanCi, YinBiao, CiXing, CiYi, Lesson, Unit, "
                                        "Book From TB_Word Where Lesson=?"));
    // Preparing or binding can fail. The error is reported only when the database is open, so a
    // missing book quietly gives an empty table, which is still positioned by first().
    if (!source.isValid() || !source.bind(1, lesson)) {
        if (db.isOpen()) reportDatabaseError(source.error());
        table.first();
        return 0;
    }
    // GD_Flag holds the string "0", not an integer.
    const QVariant unset = QStringLiteral("0");
    // A lesson's rows share their lesson, unit and book: one string each, not one a row.
    RowReader::Repeated repeated[3];
    std::vector<WorkingTable::SourceRow> found;
    while (source.next()) {
        // Each row is sized to the whole table and carries the rowid from query column 0, which is
        // the key the table later uses to read the word's clips from the book.
        WorkingTable::SourceRow row{QVector<QVariant>(fields.size()), source.integer(0)};
        for (int i = 0; i < 7; ++i) {
            // i indexes columns[], and the query column is i + 1 because column 0 is the rowid.
            if (i == 0 || i == 3) {
                // Deciphered when read.
                if (!source.isNull(i + 1)) row.values[columns[i]] = source.text(i + 1);
            } else if (i >= 4) {
                row.values[columns[i]] = source.text(i + 1, repeated[i - 4]);
            } else {
                row.values[columns[i]] = source.text(i + 1);
            }
        }
        row.values[flag] = unset;
        found.push_back(std::move(row));
    }
    // A failure partway through drops the rows already read: the table stays empty and 0 is
    // returned.
    if (source.failed()) {
        reportDatabaseError(source.error());
        table.first();
        return 0;
    }
    // The count is taken before found is moved into inStudyOrder().
    const int total = static_cast<int>(found.size());
    table.appendRows(inStudyOrder(std::move(found), random),
                     ClipSource::ofBook(QStringLiteral("Word_Data"), QStringLiteral("TB_Word")),
                     std::make_shared<const SealedTexts>(
                         std::vector<std::pair<QString, StoreKeys::Field>>{
                             {QStringLiteral("DanCi"), StoreKeys::Field::DanCi},
                             {QStringLiteral("CiYi"), StoreKeys::Field::CiYi}},
                         keys));
    return total;
}

}  // namespace WordLesson
