#include "components/WordTextLesson.h"

#include "components/StudyOrder.h"
#include "store/ClipSource.h"
#include "store/Databases.h"
#include "store/WorkingTable.h"
#include "store/WorkingTableScripts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <memory>

namespace WordTextLesson {

namespace {

struct Column {
    const char* name;
    bool enciphered;
    StoreKeys::Field field;
};

// The text columns copied from the book, in select order; the lesson name follows them.
QList<Column> textColumns(Content content) {
    using F = StoreKeys::Field;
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
    QSqlQuery source(db);
    source.setForwardOnly(true);
    source.prepare(QStringLiteral("select rowid, %1, Lesson From %2 Where Lesson=:dept1")
                       .arg(names.join(QStringLiteral(", ")), sourceTable));
    source.bindValue(QStringLiteral(":dept1"), lesson);
    if (!db.isOpen() || !source.exec()) {
        if (db.isOpen()) reportDatabaseError(source.lastError().text());
        table.first();
        return 0;
    }
    QList<int> at;
    for (const QString& name : names) at << static_cast<int>(fields.indexOf(name));
    const int lessonAt = static_cast<int>(fields.indexOf(QStringLiteral("Lesson")));

    std::vector<WorkingTable::SourceRow> found;
    while (source.next()) {
        WorkingTable::SourceRow row{QVector<QVariant>(fields.size()), source.value(0).toLongLong()};
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant value = source.value(i + 1);
            if (value.isNull()) continue;
            row.values[at[i]] = columns[i].enciphered
                                    ? StoreKeys::decipher(columns[i].field, value.toString(), keys)
                                    : value.toString();
        }
        row.values[lessonAt] = source.value(static_cast<int>(columns.size()) + 1).toString();
        found.push_back(std::move(row));
    }
    const int total = static_cast<int>(found.size());
    table.appendRows(inStudyOrder(std::move(found), random),
                     ClipSource::ofBook(bookAlias(content), sourceTable));
    return total;
}

}  // namespace WordTextLesson
