/*
 * Reads and edits the learner's word or sentence library through connections that Databases hands
 * out by alias. LibraryKind supplies the table and column names that differ between the two kinds.
 * Texts and meanings are enciphered before they are written or compared and deciphered when read,
 * so lookups match on stored cipher text. Edits of more than one statement run inside a
 * Transaction, which rolls back unless committed. Every statement goes through run, which leaves
 * the engine's message in error_ when a statement fails. A group's stored name is its unit's name
 * followed by the group's own name.
 */
#include "store/UserLibrary.h"

#include "store/Databases.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <initializer_list>

namespace {

// One transaction on the calling thread's connection: rolled back unless committed.
class Transaction {
  public:
    // Active only when the connection is open and BEGIN succeeded; each caller checks isActive
    // before running any statement.
    explicit Transaction(const QString& alias) : db_(Databases::instance().database(alias)) {
        active_ = db_.isOpen() && db_.transaction();
    }
    ~Transaction() {
        // Any exit without a commit, including an early return after a failed statement, rolls
        // back here.
        if (active_) db_.rollback();
    }
    bool isActive() const { return active_; }
    QSqlDatabase& db() { return db_; }
    bool commit() {
        if (!active_) return false;
        // The flag is cleared before the commit, so the destructor does not roll back afterwards,
        // whatever commit returns.
        active_ = false;
        return db_.commit();
    }

  private:
    QSqlDatabase db_;
    bool active_ = false;
};

// Runs one statement with positional values; the engine's message goes to *error.
bool run(QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values,
         QString* error, QSqlQuery* result = nullptr) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant& v : values) query.addBindValue(v);
        ok = query.exec();
    }
    // error must not be null. It gets the failing statement's message, and a success leaves its
    // old text in place.
    if (!ok) *error = query.lastError().text();
    // Moving the query out keeps its result set open so the caller can step through it with
    // next().
    if (result) *result = std::move(query);
    return ok;
}

}  // namespace

const LibraryKind& LibraryKind::words() {
    static const LibraryKind kind{QStringLiteral("用户词库"),   QStringLiteral("TB_cUnit"),
                                  QStringLiteral("TB_cLesson"), QStringLiteral("TB_Word"),
                                  QStringLiteral("WordClip"),   QStringLiteral("DanCi"),
                                  QStringLiteral("CiYi"),       true,
                                  StoreKeys::Field::DanCi,      StoreKeys::Field::CiYi};
    return kind;
}

const LibraryKind& LibraryKind::sentences() {
    static const LibraryKind kind{QStringLiteral("用户句子"),     QStringLiteral("TB_jUnit"),
                                  QStringLiteral("TB_jLesson"),   QStringLiteral("TB_Sentence"),
                                  QStringLiteral("SentenceClip"), QStringLiteral("JuZi"),
                                  QStringLiteral("JuYi"),         false,
                                  StoreKeys::Field::JuZi,         StoreKeys::Field::JuYi};
    return kind;
}

UserLibrary::UserLibrary(const LibraryKind& kind, StoreKeys::FieldKeys keys, QString alias)
    : kind_(kind), keys_(std::move(keys)), alias_(std::move(alias)) {}

QString UserLibrary::firstGroupName(const QString& unit) {
    // For unit "U" this gives "U第1组". addUnit checks the name against the group names of every
    // unit.
    return unit + QStringLiteral("第1组");
}

QString UserLibrary::encipherText(const QString& text) const {
    return StoreKeys::encipher(kind_.textCipher, text, keys_);
}

QString UserLibrary::encipherMeaning(const QString& meaning) const {
    return StoreKeys::encipher(kind_.meaningCipher, meaning, keys_);
}

QStringList UserLibrary::units() const {
    QSqlDatabase db = Databases::instance().database(alias_);
    QSqlQuery q;
    QStringList names;
    // Lists the units of this kind's book only, in ID order. On failure the list is empty and
    // error_ holds the reason.
    if (!run(db, "select Unit From " + kind_.unitTable + " Where Book=? Order by ID", {kind_.book},
             &error_, &q))
        return names;
    while (q.next()) names << q.value(0).toString();
    return names;
}

QStringList UserLibrary::groups(const QString& unit) const {
    QSqlDatabase db = Databases::instance().database(alias_);
    QSqlQuery q;
    QStringList names;
    if (!run(db, "select Lesson From " + kind_.groupTable + " Where Unit=? Order by ID", {unit},
             &error_, &q))
        return names;
    while (q.next()) names << q.value(0).toString();
    return names;
}

QList<LibraryEntry> UserLibrary::entries(const QString& group) const {
    QSqlDatabase db = Databases::instance().database(alias_);
    QSqlQuery q;
    QList<LibraryEntry> found;
    // Sentences have no part-of-speech column, and the constant '' keeps the column positions the
    // same for both kinds.
    const QString pos = kind_.partOfSpeech ? QStringLiteral("CiXing") : QStringLiteral("''");
    if (!run(db,
             QStringLiteral("select ID, %1, %2, %3 From %4 Where Lesson=? Order by ID")
                 .arg(kind_.textField, pos, kind_.meaningField, kind_.entryTable),
             {group}, &error_, &q))
        return found;
    while (q.next()) {
        LibraryEntry e;
        e.id = q.value(0).toLongLong();
        e.text = StoreKeys::decipher(kind_.textCipher, q.value(1).toString(), keys_);
        e.partOfSpeech = q.value(2).toString();
        e.meaning = StoreKeys::decipher(kind_.meaningCipher, q.value(3).toString(), keys_);
        found << e;
    }
    return found;
}

bool UserLibrary::exists(const QString& table, const QString& field, const QString& value) const {
    QSqlDatabase db = Databases::instance().database(alias_);
    QSqlQuery q;
    // table and field are pasted into the SQL and only value is bound. A failed query reads as
    // false, that is, not taken.
    if (!run(db, "select 1 From " + table + " Where " + field + "=? limit 1", {value}, &error_, &q))
        return false;
    return q.next();
}

UserLibrary::Outcome UserLibrary::addUnit(const QString& unit) {
    // Both the unit name and its first group's name must be free, and Taken carries the name that
    // clashed.
    if (exists(kind_.unitTable, "Unit", unit)) return {Status::Taken, unit};
    const QString group = firstGroupName(unit);
    if (exists(kind_.groupTable, "Lesson", group)) return {Status::Taken, group};
    Transaction t(alias_);
    if (!t.isActive()) return {Status::Failed, {}};
    const bool ok =
        run(t.db(), "insert into " + kind_.unitTable + " (Book, Unit) values (?, ?)",
            {kind_.book, unit}, &error_) &&
        run(t.db(), "insert into " + kind_.groupTable + " (Book, Unit, Lesson) values (?, ?, ?)",
            {kind_.book, unit, group}, &error_);
    // This reads as (ok && t.commit()) ? …, so the commit is tried only when both inserts
    // succeeded.
    return ok && t.commit() ? Outcome{} : Outcome{Status::Failed, {}};
}

QString UserLibrary::groupNameClash(const QString& from, const QString& to) const {
    QSqlDatabase db = Databases::instance().database(alias_);
    QSqlQuery q;
    if (!run(db, "select Lesson From " + kind_.groupTable + " Where Unit<>?", {from}, &error_, &q))
        return {};
    QSet<QString> others;
    while (q.next()) others.insert(q.value(0).toString());
    for (const QString& group : groups(from)) {
        // Only groups whose stored name starts with the old unit name get a new name. For from "A"
        // and to "B", group "A第1组" is checked as "B第1组" against the groups of other units.
        if (!group.startsWith(from)) continue;
        const QString renamed = to + group.mid(from.size());
        if (others.contains(renamed)) return renamed;
    }
    return {};
}

UserLibrary::Outcome UserLibrary::renameUnit(const QString& from, const QString& to) {
    if (from == to) return {};
    if (exists(kind_.unitTable, "Unit", to)) return {Status::Taken, to};
    const QString clash = groupNameClash(from, to);
    if (!clash.isEmpty()) return {Status::Taken, clash};
    Transaction t(alias_);
    if (!t.isActive()) return {Status::Failed, {}};
    // Only the unit-name prefix of a full group name changes: "A" + "A组" stays "B" + "A组".
    const auto renameGroups = [&](const QString& table) {
        // The first update moves unit A's rows whose Lesson starts with "A" and renames their
        // Lesson. It runs first because it changes Unit, so the second update only catches the
        // rows left over, whose Lesson stays as it is.
        return run(t.db(),
                   "update " + table +
                       " set Unit=?, Lesson=? || substr(Lesson, length(?) + 1)"
                       " Where Unit=? and substr(Lesson, 1, length(?))=?",
                   {to, to, from, from, from, from}, &error_) &&
               run(t.db(), "update " + table + " set Unit=? Where Unit=?", {to, from}, &error_);
    };
    // The entries, groups and unit all change in one transaction, so a failure leaves every name
    // as it was.
    const bool ok =
        renameGroups(kind_.entryTable) && renameGroups(kind_.groupTable) &&
        run(t.db(), "update " + kind_.unitTable + " set Unit=? Where Unit=?", {to, from}, &error_);
    return ok && t.commit() ? Outcome{} : Outcome{Status::Failed, {}};
}

bool UserLibrary::deleteUnit(const QString& unit) {
    const QStringList all = units();
    // The last unit, and any name not in the list, are refused. A failed units() read gives an
    // empty list and so also false.
    if (all.size() <= 1 || !all.contains(unit)) return false;
    Transaction t(alias_);
    if (!t.isActive()) return false;
    // The clips go first, while the entries whose IDs pick them out still exist.
    const bool ok =
        run(t.db(),
            "delete from " + kind_.clipTable + " Where ID in (select ID From " + kind_.entryTable +
                " Where Unit=?)",
            {unit}, &error_) &&
        run(t.db(), "delete from " + kind_.entryTable + " Where Unit=?", {unit}, &error_) &&
        run(t.db(), "delete from " + kind_.groupTable + " Where Unit=?", {unit}, &error_) &&
        run(t.db(), "delete from " + kind_.unitTable + " Where Unit=?", {unit}, &error_);
    return ok && t.commit();
}

UserLibrary::Outcome UserLibrary::addGroup(const QString& unit, const QString& ownName) {
    const QString full = unit + ownName;
    // Taken reports ownName, the part the learner typed, not the full stored name.
    if (exists(kind_.groupTable, "Lesson", full)) return {Status::Taken, ownName};
    QSqlDatabase db = Databases::instance().database(alias_);
    // A single insert needs no Transaction.
    if (!run(db, "insert into " + kind_.groupTable + " (Book, Unit, Lesson) values (?, ?, ?)",
             {kind_.book, unit, full}, &error_))
        return {Status::Failed, {}};
    return {};
}

UserLibrary::Outcome UserLibrary::renameGroup(const QString& unit, const QString& fullName,
                                              const QString& ownName) {
    const QString renamed = unit + ownName;
    if (renamed == fullName) return {};
    // The check covers every unit, so a name already used in another unit is Taken too.
    if (exists(kind_.groupTable, "Lesson", renamed)) return {Status::Taken, ownName};
    Transaction t(alias_);
    if (!t.isActive()) return {Status::Failed, {}};
    // The entries move to the new name first, and the group row is renamed only in its own unit.
    const bool ok =
        run(t.db(), "update " + kind_.entryTable + " set Lesson=? Where Lesson=?",
            {renamed, fullName}, &error_) &&
        run(t.db(), "update " + kind_.groupTable + " set Lesson=? Where Lesson=? and Unit=?",
            {renamed, fullName, unit}, &error_);
    return ok && t.commit() ? Outcome{} : Outcome{Status::Failed, {}};
}

bool UserLibrary::deleteGroup(const QString& unit, const QString& fullName, bool* removed) {
    // The last group of a unit is emptied, not removed, and removed tells the caller which of the
    // two happened.
    const bool last = groups(unit).size() <= 1;
    if (removed) *removed = false;
    Transaction t(alias_);
    if (!t.isActive()) return false;
    bool ok =
        run(t.db(),
            "delete from " + kind_.clipTable + " Where ID in (select ID From " + kind_.entryTable +
                " Where Lesson=?)",
            {fullName}, &error_) &&
        run(t.db(), "delete from " + kind_.entryTable + " Where Lesson=?", {fullName}, &error_);
    if (ok && !last)
        ok = run(t.db(), "delete from " + kind_.groupTable + " Where Lesson=? and Unit=?",
                 {fullName, unit}, &error_);
    if (!ok || !t.commit()) return false;
    // Set only after a successful commit, so any failure leaves *removed false.
    if (removed) *removed = !last;
    return true;
}

bool UserLibrary::hasEntry(const QString& group, const QString& text) const {
    QSqlDatabase db = Databases::instance().database(alias_);
    QSqlQuery q;
    // Compared as cipher text: the column holds enciphered values, and the same text with the same
    // keys enciphers to the same value.
    if (!run(db,
             "select 1 From " + kind_.entryTable + " Where Lesson=? and " + kind_.textField +
                 "=? limit 1",
             {group, encipherText(text)}, &error_, &q))
        return false;
    return q.next();
}

qint64 UserLibrary::addEntry(const QString& unit, const QString& group, const LibraryEntry& entry) {
    QSqlDatabase db = Databases::instance().database(alias_);
    QSqlQuery q;
    const bool ok =
        kind_.partOfSpeech
            ? run(db,
                  "insert into " + kind_.entryTable +
                      " (DanCi, CiXing, CiYi, Book, Unit, Lesson) values (?, ?, ?, ?, ?, ?)",
                  {encipherText(entry.text), entry.partOfSpeech, encipherMeaning(entry.meaning),
                   kind_.book, unit, group},
                  &error_, &q)
            : run(db,
                  "insert into " + kind_.entryTable +
                      " (JuZi, JuYi, Book, Unit, Lesson) values (?, ?, ?, ?, ?)",
                  {encipherText(entry.text), encipherMeaning(entry.meaning), kind_.book, unit,
                   group},
                  &error_, &q);
    // 0 means failure, and error_ then holds the engine's message.
    return ok ? q.lastInsertId().toLongLong() : 0;
}

bool UserLibrary::updateEntry(const QString& unit, const QString& group,
                              const LibraryEntry& entry) {
    Transaction t(alias_);
    if (!t.isActive()) return false;
    const QString text = encipherText(entry.text), meaning = encipherMeaning(entry.meaning);
    QSqlQuery q;
    const bool ok =
        kind_.partOfSpeech
            ? run(t.db(),
                  "update " + kind_.entryTable +
                      " set DanCi=?, CiXing=?, CiYi=?, Book=?, Unit=?, Lesson=? Where ID=?",
                  {text, entry.partOfSpeech, meaning, kind_.book, unit, group, entry.id}, &error_,
                  &q)
            : run(t.db(),
                  "update " + kind_.entryTable +
                      " set JuZi=?, JuYi=?, Book=?, Unit=?, Lesson=? Where ID=?",
                  {text, meaning, kind_.book, unit, group, entry.id}, &error_, &q);
    // Exactly one row must change. An unknown ID changes zero rows, and the destructor rolls the
    // transaction back.
    if (!ok || q.numRowsAffected() != 1) return false;
    // A clip of the old text must not speak for the new one: it goes now and is made again.
    const bool cleared =
        run(t.db(),
            "update " + kind_.clipTable +
                " set Spanish=NULL, Sound_Vq=NULL Where ID=? and Spanish IS NOT ?",
            {entry.id, text}, &error_) &&
        run(t.db(),
            "update " + kind_.clipTable +
                " set Chinese=NULL, Sound_Chi=NULL Where ID=? and Chinese IS NOT ?",
            {entry.id, meaning}, &error_);
    // Each clear compares with IS NOT against the new cipher text. When only the meaning changed,
    // the Spanish clip still matches and stays, and only the Chinese side is cleared.
    return cleared && t.commit();
}

bool UserLibrary::deleteEntry(qint64 id) {
    Transaction t(alias_);
    if (!t.isActive()) return false;
    // The clip row goes with the entry in the same transaction, and deleting an absent ID still
    // succeeds.
    const bool ok = run(t.db(), "delete from " + kind_.clipTable + " Where ID=?", {id}, &error_) &&
                    run(t.db(), "delete from " + kind_.entryTable + " Where ID=?", {id}, &error_);
    return ok && t.commit();
}

QString unstorableCharacters(const QString& text, CodePage page) {
    // A text that comes back unchanged after encoding and decoding has nothing to report;
    // otherwise each character is tried on its own.
    if (decodeText(encodeText(text, page), page) == text) return {};
    QString found;
    for (int i = 0; i < text.size();) {
        // A surrogate pair is tested as one character, so a character outside the basic plane is
        // reported whole. A high surrogate in the last position is tested alone.
        const int width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, width);
        // Each character that cannot be stored is listed once, in order of first appearance. For
        // "éé€" in a page that cannot hold €, the result is "€".
        if (decodeText(encodeText(one, page), page) != one && !found.contains(one)) found += one;
        i += width;
    }
    return found;
}
