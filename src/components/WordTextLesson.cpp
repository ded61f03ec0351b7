/*
 * Loads one lesson's words or sentences from the book database into the working table. load()
 * first recreates the table with the script for the content. It then selects the lesson's rows
 * with the text columns textColumns() lists, and copies each value into the table field of the
 * same name. The rows are appended in study order, with the book as their clip source and the
 * enciphered columns handed over with their keys. A failed statement, bind or read leaves the
 * freshly created table empty on its first record and returns 0.
 */
#include "components/WordTextLesson.h"

#include "components/StudyOrder.h"
#include "store/ClipSource.h"
#include "store/Databases.h"
#include "store/RowReader.h"
#include "store/WorkingTable.h"
#include "store/WorkingTableScripts.h"

#include <memory>

namespace WordTextLesson {

namespace {

// name is both the book column and the working-table field. field matters only where enciphered is
// true, because load() passes on only enciphered columns with their field.
struct Column {
    const char* name;
    bool enciphered;
    StoreKeys::Field field;
};

// The text columns copied from the book, in select order; the lesson name follows them.
QList<Column> textColumns(Content content) {
    using F = StoreKeys::Field;
    // The order here fixes the select's column numbers. For words, column 0 is rowid, 1 to 4 are
    // DanCi, YinBiao, CiXing and CiYi, and 5 is Lesson.
    if (content == Content::Words)
        return {{"DanCi", true, F::DanCi},
                {"YinBiao", false, F::DanCi},
                {"CiXing", false, F::DanCi},
                {"CiYi", true, F::CiYi}};
    return {{"JuZi", true, F::JuZi}, {"JuYi", true, F::JuYi}};
}

}  // namespace

QString bookAlias(Content content) {
    return content == Content::Words ? QStringLiteral("Word_Data")
                                     : QStringLiteral("Sentence_Data");
}

QString spanishField(Content content) {
    return content == Content::Words ? QStringLiteral("DanCi") : QStringLiteral("JuZi");
}

QString chineseField(Content content) {
    return content == Content::Words ? QStringLiteral("CiYi") : QStringLiteral("JuYi");
}

int load(WorkingTable& table, Content content, const QString& lesson, bool random,
         const StoreKeys::FieldKeys& keys) {
    const bool words = content == Content::Words;
    table.create(WorkingTableScripts::wordsOrSentences(words));
    const QStringList fields = table.fields();
    const QList<Column> columns = textColumns(content);
    QStringList names;
    for (const Column& c : columns) names << QLatin1String(c.name);
    const QString sourceTable = words ? QStringLiteral("TB_Word") : QStringLiteral("TB_Sentence");

    QSqlDatabase db = Databases::instance().database(bookAlias(content));
    // For sentences this reads "select rowid, JuZi, JuYi, Lesson From TB_Sentence Where Lesson=?".
    RowReader source(db, QStringLiteral("select rowid, %1, Lesson From %2 Where Lesson=?")
                             .arg(names.join(QStringLiteral(", ")), sourceTable));
    // An error is reported only when the book is open. Either way the table, already recreated, is
    // left on its first record with no rows.
    if (!source.isValid() || !source.bind(1, lesson)) {
        if (db.isOpen()) reportDatabaseError(source.error());
        table.first();
        return 0;
    }
    QList<int> at;
    // at[i] is the table field that receives select column i + 1.
    for (const QString& name : names) at << static_cast<int>(fields.indexOf(name));
    const int lessonAt = static_cast<int>(fields.indexOf(QStringLiteral("Lesson")));

    // Enciphered texts stay as stored until read.
    std::vector<std::pair<QString, StoreKeys::Field>> sealed;
    for (const Column& c : columns)
        if (c.enciphered) sealed.emplace_back(QLatin1String(c.name), c.field);
    RowReader::Repeated lessonText;
    std::vector<WorkingTable::SourceRow> found;
    while (source.next()) {
        // Every field starts as a null QVariant, so fields the select does not fill stay null. The
        // row carries the book rowid from column 0.
        WorkingTable::SourceRow row{QVector<QVariant>(fields.size()), source.integer(0)};
        for (int i = 0; i < columns.size(); ++i) {
            // A null book value leaves its field null. The offset of 1 skips the rowid column.
            if (!source.isNull(i + 1)) row.values[at[i]] = source.text(i + 1);
        }
        // The lesson is the column after the texts: 5 for words, 3 for sentences. The same
        // lessonText holder is passed on every row.
        row.values[lessonAt] = source.text(static_cast<int>(columns.size()) + 1, lessonText);
        found.push_back(std::move(row));
    }
    // A read that fails part way appends nothing, not even the rows already read.
    if (source.failed()) {
        reportDatabaseError(source.error());
        table.first();
        return 0;
    }
    // Counted before found is moved into inStudyOrder.
    const int total = static_cast<int>(found.size());
    table.appendRows(inStudyOrder(std::move(found), random),
                     ClipSource::ofBook(bookAlias(content), sourceTable),
                     std::make_shared<const SealedTexts>(std::move(sealed), keys));
    return total;
}

}  // namespace WordTextLesson
