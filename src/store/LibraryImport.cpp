#include "store/LibraryImport.h"

#include "store/BulkInsert.h"
#include "store/Databases.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace LibraryImport {

namespace {

QString cell(const QStringList& row, int column) {
    return column >= 0 && column < row.size() ? row[column] : QString();
}

}  // namespace

QString groupName(const QString& unit, int number) {
    return unit + QStringLiteral("第") + QString::number(number) + QStringLiteral("组");
}

QVector<QStringList> entryRows(const QVector<QStringList>& rows, const ImportPlan& plan) {
    QVector<QStringList> kept;
    kept.reserve(rows.size());
    for (qsizetype r = plan.skipFirst ? 1 : 0; r < rows.size(); ++r) {
        QStringList trimmed;
        trimmed.reserve(rows[r].size());
        bool empty = true;
        for (const QString& text : rows[r]) {
            trimmed << text.trimmed();
            empty = empty && trimmed.back().isEmpty();
        }
        if (!empty) kept << trimmed;
    }
    return kept;
}

QList<Unstorable> unstorable(const QVector<QStringList>& rows, const ImportPlan& plan, int limit) {
    QList<Unstorable> found;
    for (qsizetype r = plan.skipFirst ? 1 : 0; r < rows.size() && found.size() < limit; ++r) {
        const QString characters =
            unstorableCharacters(cell(rows[r], plan.textColumn).trimmed(), CodePage::Western1252) +
            unstorableCharacters(cell(rows[r], plan.meaningColumn).trimmed(), CodePage::Chinese);
        if (!characters.isEmpty()) found << Unstorable{int(r) + 1, characters};
    }
    return found;
}

ImportResult run(const QString& alias, const LibraryKind& kind, const StoreKeys::FieldKeys& keys,
                 const ImportPlan& plan, const QVector<QStringList>& rows,
                 const std::function<bool(int, int)>& progress) {
    ImportResult result;
    const QVector<QStringList> entries = entryRows(rows, plan);
    const int total = int(entries.size());
    QSqlDatabase db = Databases::instance().database(alias);
    if (!db.isOpen() || !db.transaction()) {
        result.error = db.lastError().text();
        return result;
    }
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
    BulkInsert insert(db, kind.entryTable, columns);
    BulkInsert addGroup(db, kind.groupTable,
                        {QStringLiteral("Book"), QStringLiteral("Unit"), QStringLiteral("Lesson")});
    if (!insert.isValid() || !addGroup.isValid()) return fail(insert.error());

    const int perGroup = std::max(plan.perGroup, kMinPerGroup);
    QVector<QVariant> values(columns.size());
    values[2] = kind.book;
    values[3] = plan.unit;
    qint64 rowid = 0;
    for (int e = 0; e < total; ++e) {
        QString group = plan.group;
        if (group.isEmpty()) {
            group = groupName(plan.unit, e / perGroup + 1);
            if (e % perGroup == 0 && !groups.contains(group)) {
                if (!addGroup.insert({kind.book, plan.unit, group}, -1, &rowid))
                    return fail(addGroup.error());
                groups.insert(group);
                result.newGroups << group;
            }
        }
        const QStringList& row = entries[e];
        values[0] = StoreKeys::encipher(kind.textCipher, cell(row, plan.textColumn), keys);
        values[1] = StoreKeys::encipher(kind.meaningCipher, cell(row, plan.meaningColumn), keys);
        values[4] = group;
        if (kind.partOfSpeech) values[5] = cell(row, plan.partOfSpeechColumn);
        if (!insert.insert(values, -1, &rowid)) return fail(insert.error());
        if (progress && (e % 256 == 255 || e + 1 == total) && !progress(e + 1, total)) {
            db.rollback();
            result.cancelled = true;
            result.newGroups.clear();
            return result;
        }
    }
    if (!db.commit()) return fail(db.lastError().text());
    result.ok = true;
    result.imported = total;
    return result;
}

}  // namespace LibraryImport
