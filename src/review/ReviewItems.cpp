/*
 * Finds the clear text, clip and other items to choose among for a card's item in its book.
 * aliasFor turns the card's book file name into a bound database alias, binding each course book
 * read-only once and caching it. resolve queries that alias by the enciphered item text and
 * deciphers the fields. clip and others then work from the alias, table and rowid that resolve
 * stored in the ReviewItem.
 */
#include "review/ReviewItems.h"

#include "core/ProgramFolder.h"
#include "store/ClipSource.h"
#include "store/Databases.h"
#include "store/StoreKeys.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>
#include <utility>

namespace review {

namespace {
const QString kUserFile = QStringLiteral("u_Data.dat");
}

ReviewItems::ReviewItems(QString userAlias, const Settings& settings)
    : userAlias_(std::move(userAlias)), settings_(settings) {}

QString ReviewItems::aliasFor(const QString& book) {
    // The learner's own file is matched case-insensitively and is not bound here; it takes the
    // alias given at construction.
    if (book.compare(kUserFile, Qt::CaseInsensitive) == 0) return userAlias_;
    if (auto it = aliases_.constFind(book); it != aliases_.constEnd()) return *it;
    // Only a plain file name in the data folder.
    if (book.isEmpty() || book.contains('/') || book.contains('\\') || book.startsWith('.'))
        return {};
    const QString relative = QStringLiteral("Data\\") + book;
    // A missing file is not cached, so a later call looks again.
    if (!QFileInfo(ProgramFolder::path(relative)).isFile()) return {};
    const QString alias = QStringLiteral("Review_") + book;
    // Bound read-only under "Review_" plus the file name, and cached so each book is bound once
    // per instance.
    Databases::instance().bind(alias, relative, Databases::Access::ReadOnly);
    aliases_.insert(book, alias);
    return alias;
}

std::optional<ReviewItem> ReviewItems::resolve(const CardKey& key) {
    const QString alias = aliasFor(key.book);
    if (alias.isEmpty()) return std::nullopt;
    QSqlDatabase db = Databases::instance().database(alias);
    if (!db.isOpen()) return std::nullopt;
    const bool word = key.kind == ItemKind::Word;
    QSqlQuery q(db);
    // The sentence query yields empty columns in the phonetic and part-of-speech places, so both
    // queries share one column layout; LIMIT 1 takes the first of duplicate rows.
    q.prepare(word ? QStringLiteral("SELECT rowid, DanCi, YinBiao, CiXing, CiYi FROM TB_Word "
                                    "WHERE DanCi = :item LIMIT 1")
                   : QStringLiteral("SELECT rowid, JuZi, '', '', JuYi FROM TB_Sentence "
                                    "WHERE JuZi = :item LIMIT 1"));
    q.bindValue(QStringLiteral(":item"), key.item);
    if (!q.exec() || !q.next()) return std::nullopt;
    const StoreKeys::FieldKeys keys = StoreKeys::FieldKeys::from(settings_);
    ReviewItem item;
    item.rowid = q.value(0).toLongLong();
    // Only the text and the meaning are deciphered, each with its own field's keys; phonetic and
    // part of speech are read as stored.
    item.spanish = StoreKeys::decipher(word ? StoreKeys::Field::DanCi : StoreKeys::Field::JuZi,
                                       q.value(1).toString(), keys);
    item.phonetic = q.value(2).toString();
    item.partOfSpeech = q.value(3).toString();
    item.meaning = StoreKeys::decipher(word ? StoreKeys::Field::CiYi : StoreKeys::Field::JuYi,
                                       q.value(4).toString(), keys);
    item.alias = alias;
    item.table = word ? QStringLiteral("TB_Word") : QStringLiteral("TB_Sentence");
    return item;
}

QByteArray ReviewItems::clip(const ReviewItem& item) const {
    const auto clips = ClipSource::ofBook(item.alias, item.table);
    return clips ? clips->fetch(QStringLiteral("Sound_Vq"), item.rowid).toByteArray()
                 : QByteArray();
}

}  // namespace review

namespace review {

void ReviewItems::release() {
    for (const QString& alias : std::as_const(aliases_)) Databases::instance().release(alias);
}

QStringList ReviewItems::others(const ReviewItem& item, int count) const {
    const bool word = item.table == QLatin1String("TB_Word");
    const QString field = word ? QStringLiteral("DanCi") : QStringLiteral("JuZi");
    QSqlQuery q(Databases::instance().database(item.alias));
    q.prepare(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE rowid <> :id AND %1 <> '' "
                             "ORDER BY random() LIMIT :n")
                  .arg(field, item.table));
    q.bindValue(QStringLiteral(":id"), item.rowid);
    // Twice the count is asked for because deciphered texts that are empty, equal to the item's
    // own or repeated are dropped; count 3 reads up to 6 rows and stops once 3 are kept.
    q.bindValue(QStringLiteral(":n"), count * 2);
    QStringList out;
    if (!q.exec()) return out;
    const StoreKeys::FieldKeys keys = StoreKeys::FieldKeys::from(settings_);
    while (q.next() && out.size() < count) {
        const QString text = StoreKeys::decipher(
            word ? StoreKeys::Field::DanCi : StoreKeys::Field::JuZi, q.value(0).toString(), keys);
        if (!text.isEmpty() && text != item.spanish && !out.contains(text)) out << text;
    }
    return out;
}

}  // namespace review
