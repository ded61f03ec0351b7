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

}  // namespace

int load(WorkingTable& table, const QString& lesson, bool random,
         const StoreKeys::FieldKeys& keys) {
    table.create(WorkingTableScripts::sentences());
    const QStringList fields = table.fields();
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
    if (!db.isOpen() || !source.exec()) {
        if (db.isOpen()) reportDatabaseError(source.lastError().text());
        table.first();
        return 0;
    }
    std::vector<WorkingTable::SourceRow> found;
    while (source.next()) {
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
    const int total = static_cast<int>(found.size());
    table.appendRows(inStudyOrder(std::move(found), random), ClipSource::ofBook(kAlias, kTable));
    return total;
}

}  // namespace SentenceLesson
