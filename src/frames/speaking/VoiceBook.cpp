/*
 * Reads pronunciation data through Query on the database alias given at construction. Each lookup
 * by key starts in rowsOf, which reads the key column of a whole table in a fixed order and keeps
 * the rows whose folded Letter equals the folded key. Matching is therefore done in Qt rather than
 * in SQL. letter then fetches the first matching row's blobs, and samples and combinations reread
 * their table in order, keeping only the matching rows. The two sound readers fetch one blob by
 * rowid or by caption.
 */
#include "frames/speaking/VoiceBook.h"

#include "store/Query.h"

VoiceBook::VoiceBook(QString alias) : alias_(std::move(alias)) {}

QString VoiceBook::keyOf(const QString& caption) {
    // QString folds the whole of Unicode, so "Ñ" becomes "ñ" as "A" becomes "a".
    return caption.trimmed().toLower();
}

QList<qint64> VoiceBook::rowsOf(const QString& table, const QString& order, const QString& key) {
    // Table and order are this class's own constants; only the key comes from outside, and it
    // is compared here, never put into the statement.
    Query q(alias_,
            {QStringLiteral("select rowid as RowKey, Letter"), QStringLiteral("From %1").arg(table),
             QStringLiteral("ORDER BY %1").arg(order)});
    QList<qint64> rows;
    // A failed open gives an empty list, which every caller treats as no match.
    if (!q.open()) return rows;
    const QString wanted = keyOf(key);
    for (q.first(); !q.eof(); q.next())
        if (keyOf(q.text(QStringLiteral("Letter"))) == wanted)
            rows << q.value(QStringLiteral("RowKey")).toLongLong();
    return rows;
}

std::optional<VoiceBook::Letter> VoiceBook::letter(const QString& key) {
    const QList<qint64> rows =
        rowsOf(QStringLiteral("SpanishLetter"), QStringLiteral("rowid"), key);
    // Only the first matching rowid is used. A failed or empty second query also gives nothing.
    if (rows.isEmpty()) return std::nullopt;
    Query q(alias_, {QStringLiteral("select Sound, Explain"), QStringLiteral("From SpanishLetter"),
                     QStringLiteral("Where rowid=:dept1")});
    q.setParam(QStringLiteral("dept1"), rows.first());
    if (!q.open() || q.isEmpty()) return std::nullopt;
    return Letter{q.blob(QStringLiteral("Sound")), q.blob(QStringLiteral("Explain"))};
}

std::vector<VoiceBook::Sample> VoiceBook::samples(const QString& key) {
    std::vector<Sample> out;
    const QList<qint64> rows = rowsOf(QStringLiteral("WordSample"), QStringLiteral("rowid"), key);
    if (rows.isEmpty()) return out;
    Query q(alias_, {QStringLiteral("select rowid as RowKey, Word, Chinese"),
                     QStringLiteral("From WordSample"), QStringLiteral("ORDER BY rowid")});
    if (!q.open()) return out;
    for (q.first(); !q.eof(); q.next()) {
        const qint64 row = q.value(QStringLiteral("RowKey")).toLongLong();
        // Output keeps rowid order, and each sample carries its rowid so the sound blob is read
        // only when sampleSound is called.
        if (rows.contains(row))
            out.push_back({q.text(QStringLiteral("Word")), q.text(QStringLiteral("Chinese")), row});
    }
    return out;
}

QByteArray VoiceBook::sampleSound(qint64 row) {
    Query q(alias_, {QStringLiteral("select Sound"), QStringLiteral("From WordSample"),
                     QStringLiteral("Where rowid=:dept1")});
    q.setParam(QStringLiteral("dept1"), row);
    return q.open() && !q.isEmpty() ? q.blob(QStringLiteral("Sound")) : QByteArray();
}

QStringList VoiceBook::combinations(const QString& key, int count) {
    QStringList out;
    const QList<qint64> rows = rowsOf(QStringLiteral("CombineVoice"), QStringLiteral("ID"), key);
    if (rows.isEmpty()) return out;
    Query q(alias_, {QStringLiteral("select rowid as RowKey, CVoice"),
                     QStringLiteral("From CombineVoice"), QStringLiteral("ORDER BY ID")});
    if (!q.open()) return out;
    // Stops once count syllables are collected, so a count of zero or less returns an empty list.
    for (q.first(); !q.eof() && out.size() < count; q.next())
        if (rows.contains(q.value(QStringLiteral("RowKey")).toLongLong()))
            out << q.text(QStringLiteral("CVoice"));
    return out;
}

QByteArray VoiceBook::combinationSound(const QString& syllable) {
    Query q(alias_, {QStringLiteral("select Sound"), QStringLiteral("From CombineVoice"),
                     QStringLiteral("Where CVoice=:dept1"), QStringLiteral("ORDER BY ID")});
    q.setParam(QStringLiteral("dept1"), syllable);
    // With several rows of the same caption, ORDER BY ID makes the lowest ID win. No row or a
    // failed query gives empty bytes.
    return q.open() && !q.isEmpty() ? q.blob(QStringLiteral("Sound")) : QByteArray();
}
