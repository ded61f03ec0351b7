/*
 * Reads one lesson of a bound book into two parallel vectors: the rowids and the deciphered text
 * pairs, both in rowid order. `shuffle()` permutes the two vectors together. `clip()` fetches the
 * clip rows by rowid in batches through the `ClipSource` that `load()` created, and keeps each
 * batch in `ahead_` keyed by item index. `load()` must run before `clip()` or `shuffle()` mean
 * anything.
 */
#include "components/BookLesson.h"

#include "components/BookDatabase.h"
#include "store/Databases.h"
#include "store/Query.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <algorithm>
#include <numeric>

QStringList BookLesson::lessonsOf(MenuKind kind, const QString& book) {
    // "c" picks the word catalogue tables (TB_cUnit, TB_cLesson) and "j" the sentence ones,
    // matching the prefix `openBookDatabase` uses.
    const QString c = kind == MenuKind::Word ? QStringLiteral("c") : QStringLiteral("j");
    Query units("Menu_Data",
                {"select Unit", "From TB_" + c + "Unit", "Where Book=:dept1", "Order by rowid"});
    units.setParam("dept1", book);
    QStringList lessons;
    if (!units.open()) return lessons;
    // Each unit needs a query of its own. A unit whose lesson query fails is skipped, so the list
    // can be shorter but keeps its order.
    for (units.first(); !units.eof(); units.next()) {
        Query q("Menu_Data", {"select Lesson", "From TB_" + c + "Lesson", "Where Unit=:dept1",
                              "Order by rowid"});
        q.setParam("dept1", units.text("Unit"));
        if (!q.open()) continue;
        for (q.first(); !q.eof(); q.next()) lessons << q.text("Lesson");
    }
    return lessons;
}

bool BookLesson::load(MenuKind kind, const QString& lesson, const StoreKeys::FieldKeys& keys) {
    kind_ = kind;
    // Everything is cleared before the query, so a failed exec leaves an empty lesson rather than
    // the previous one.
    rows_.clear();
    items_.clear();
    ahead_.clear();
    const bool words = kind == MenuKind::Word;
    QSqlQuery q(Databases::instance().database(bookAlias(kind)));
    q.setForwardOnly(true);
    q.prepare(words ? QStringLiteral("select rowid, DanCi, CiYi From TB_Word Where Lesson=? "
                                     "Order by rowid")
                    : QStringLiteral("select rowid, JuZi, JuYi From TB_Sentence Where Lesson=? "
                                     "Order by rowid"));
    q.addBindValue(lesson);
    if (!q.exec()) return false;
    clips_ = ClipSource::ofBook(bookAlias(kind),
                                words ? QStringLiteral("TB_Word") : QStringLiteral("TB_Sentence"));
    using StoreKeys::Field;
    while (q.next()) {
        // `rows_[i]` is the rowid of `items_[i]`; `clip()` uses it as the key of the clip read.
        rows_.push_back(q.value(0).toLongLong());
        items_.push_back(
            {StoreKeys::decipher(words ? Field::DanCi : Field::JuZi, q.value(1).toString(), keys),
             StoreKeys::decipher(words ? Field::CiYi : Field::JuYi, q.value(2).toString(), keys)});
    }
    return true;
}

void BookLesson::shuffle() {
    // Shuffling one index permutation and applying it to both vectors keeps each rowid with its
    // texts.
    std::vector<size_t> order(items_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
    std::vector<qint64> rows;
    std::vector<ListeningItem> items;
    for (size_t i : order) {
        rows.push_back(rows_[i]);
        items.push_back(items_[i]);
    }
    rows_ = std::move(rows);
    items_ = std::move(items);
    // `ahead_` is keyed by item position, which the reorder has just changed.
    ahead_.clear();
}

std::optional<QByteArray> BookLesson::clip(int item, Voice voice) {
    // An out-of-range item, or a lesson that never loaded, gives an empty clip rather than no
    // value.
    if (item < 0 || item >= int(rows_.size()) || !clips_) return QByteArray();
    // The job asks for the items in turn: the clips of the next few come in one read.
    if (!ahead_.contains(item)) {
        ahead_.clear();
        // The batch stops at the lesson's end: with 20 items, asking for item 18 reads only rows
        // 18 and 19, whatever the batch size.
        const int end = std::min(int(rows_.size()), item + ClipSource::kRowsPerRead);
        QList<qint64> keys;
        for (int i = item; i < end; ++i) keys << rows_[size_t(i)];
        const QHash<qint64, QVariantList> read = clips_->fetchRows(keys);
        // A rowid missing from the read stores an empty list, so that item yields an empty clip
        // without another read.
        for (int i = item; i < end; ++i) ahead_.insert(i, read.value(rows_[size_t(i)]));
    }
    // If the source lacks the column, `indexOf` gives -1, `value(-1)` gives an empty variant, and
    // the clip comes back empty.
    const qsizetype field = clips_->fields().indexOf(
        voice == Voice::Spanish ? QStringLiteral("Sound_Vq") : QStringLiteral("Sound_Chi"));
    return ahead_.value(item).value(field).toByteArray();
}
