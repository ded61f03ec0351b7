/*
 * Builds a word lesson's working table. load reads the lesson's rows from TB_Word in Word_Data,
 * recreates the table from the variant's script and copies the rows in study order, with DanCi and
 * CiYi deciphered. meaningText formats a meaning for display.
 */
#include "frames/words/WordLesson.h"

#include "store/OrderedCopy.h"
#include "store/Query.h"
#include "store/StoreKeys.h"
#include "store/WorkingTable.h"
#include "store/WorkingTableScripts.h"

#include <QRandomGenerator>
#include <algorithm>

namespace WordLesson {

QString tableName(Variant variant) {
    return variant == Variant::Mini ? QStringLiteral("WordMiniTemp") : QStringLiteral("WordTemp");
}

// Review uses its own script, which takes no table name.
QStringList tableScript(Variant variant) {
    return variant == Variant::Review ? WorkingTableScripts::reviewWords()
                                      : WorkingTableScripts::words(tableName(variant));
}

// Gives record numbers 1..total: 4 gives 1,2,3,4 or a shuffle of them, and 0 gives an empty list.
QList<int> studyOrder(int total, bool random) {
    QList<int> order;
    order.reserve(total);
    for (int i = 1; i <= total; ++i) order << i;
    // A uniform permutation, the same distribution as drawing until every number is taken.
    if (random) std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
    return order;
}

// Example: CiXing "n." and CiYi "casa" give "[n.] casa". An empty CiYi gives "无" or an empty
// string, whatever CiXing holds.
QString meaningText(const QVariant& ciXing, const QVariant& ciYi, bool noneText) {
    const QString meaning = ciYi.toString();
    if (meaning.isEmpty()) return noneText ? QStringLiteral("无") : QString();
    const QString pos = ciXing.toString();
    return pos.isEmpty() ? meaning : "[" + pos + "] " + meaning;
}

int load(WorkingTable& table, const QString& lesson, bool random, Variant variant,
         const StoreKeys::FieldKeys& keys) {
    Query source("Word_Data", {"select *", "From TB_Word", "Where Lesson=:dept1"});
    source.setParam("dept1", lesson);
    // The table is recreated before the query opens, so a failed query leaves it empty and load
    // returns 0.
    table.create(tableScript(variant));
    if (!source.open()) {
        table.first();
        return 0;
    }
    const int total = source.recordCount();
    // Null fields stay null instead of being deciphered.
    const auto decipher = [&keys](StoreKeys::Field field, const QVariant& stored) {
        return stored.isNull() ? QVariant()
                               : QVariant(StoreKeys::decipher(field, stored.toString(), keys));
    };
    copyRowsInOrder(source, studyOrder(total, random), table, [&](const QSqlRecord& r) {
        // Each copied row gets GD_Flag "0".
        return QVariantMap{{"DanCi", decipher(StoreKeys::Field::DanCi, r.value("DanCi"))},
                           {"YinBiao", r.value("YinBiao").toString()},
                           {"CiXing", r.value("CiXing").toString()},
                           {"CiYi", decipher(StoreKeys::Field::CiYi, r.value("CiYi"))},
                           {"Sound_Vq", r.value("Sound_Vq")},
                           {"Sound_Chi", r.value("Sound_Chi")},
                           {"Lesson", r.value("Lesson").toString()},
                           {"Unit", r.value("Unit").toString()},
                           {"Book", r.value("Book").toString()},
                           {"GD_Flag", QStringLiteral("0")}};
    });
    return total;
}

}  // namespace WordLesson
