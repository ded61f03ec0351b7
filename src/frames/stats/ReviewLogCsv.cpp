/*
 * Exports the review log as CSV. write opens an atomic file and starts a buffer with the UTF-8
 * byte-order mark and the header. It then streams a join of ReviewLog with ReviewCard in time
 * order, formatting each row through field, directionName and bookKey, and flushes the buffer each
 * time it passes 1 MiB. A final write and commit decide success. A failure reports the path and
 * the file's error and sets the row count to zero, and a failed query on an existing log discards
 * the file.
 */
#include "frames/stats/ReviewLogCsv.h"

#include "core/AtomicFile.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace ReviewLogCsv {

QStringList header() {
    return {QStringLiteral("时间"), QStringLiteral("课本"), QStringLiteral("内容"),
            QStringLiteral("方向"), QStringLiteral("评分"), QStringLiteral("间隔(天)")};
}

QString field(const QString& text) {
    // Only text holding a comma, quote, CR or LF is quoted. Inside, each quote is doubled, so
    // a,"b" becomes "a,""b""".
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = false;
    for (const QChar c : text) quote = quote || special.contains(c);
    if (!quote) return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString directionName(int direction) {
    // Direction 1 gets the first name, and every other value gets the second.
    return direction == 1 ? QStringLiteral("听音→西语") : QStringLiteral("词义→西语");
}

QString bookKey(const QString& file, int kind) {
    // For example "Book.DAT" with kind 2 gives "book.dat/2", so the file's case never matters.
    return file.toLower() + QLatin1Char('/') + QString::number(kind);
}

Result write(QSqlDatabase& db, const QString& path, const QHash<QString, QString>& bookNames,
             const StoreKeys::FieldKeys& keys) {
    Result result;
    AtomicFile file(path);
    if (!file.open()) {
        result.error = QStringLiteral("无法写入文件“%1”（%2）").arg(path, file.errorString());
        return result;
    }
    QByteArray out("\xEF\xBB\xBF");
    out += header().join(QLatin1Char(',')).toUtf8() + "\r\n";

    QSqlQuery q(db);
    q.setForwardOnly(true);
    const bool ok = q.exec(
        QStringLiteral("SELECT l.Time, c.Book, c.Kind, c.Item, c.Direction, l.Grade, "
                       "l.ScheduledDays FROM ReviewLog l JOIN ReviewCard c ON c.ID = l.CardID "
                       "ORDER BY l.Time, l.ID"));
    if (!ok) {
        // A library without a review log has nothing to export but the header.
        const bool noLog = !db.tables().contains(QStringLiteral("ReviewLog"));
        if (!noLog) {
            result.error = QStringLiteral("读取复习记录出错（%1）").arg(q.lastError().text());
            file.discard();
            return result;
        }
    }
    // Many reviews share a card: each item is deciphered once.
    QHash<QString, QString> clear;
    while (ok && q.next()) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(q.value(0).toLongLong());
        const QString book = q.value(1).toString();
        const int kind = q.value(2).toInt();
        const QString hex = q.value(3).toString();
        // The kind is part of the key because it chooses the field key: kind 1 deciphers with
        // JuZi, any other kind with DanCi.
        const QString cacheKey = QString::number(kind) + hex;
        auto item = clear.constFind(cacheKey);
        if (item == clear.constEnd())
            item = clear.insert(cacheKey, StoreKeys::decipher(kind == 1 ? StoreKeys::Field::JuZi
                                                                        : StoreKeys::Field::DanCi,
                                                              hex, keys));
        const QStringList fields = {
            local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate),
            bookNames.value(bookKey(book, kind), book),
            *item,
            directionName(q.value(4).toInt()),
            QString::number(q.value(5).toInt()),
            QString::number(q.value(6).toLongLong())};
        for (int i = 0; i < fields.size(); ++i) {
            if (i) out += ',';
            out += field(fields[i]).toUtf8();
        }
        out += "\r\n";
        ++result.rows;
        // A failed flush stops reading rows, and the result then rests on the final write and
        // commit.
        if (out.size() > (1 << 20)) {
            if (!file.write(out)) break;
            out.clear();
        }
    }
    if (!file.write(out) || !file.commit()) {
        result.error = QStringLiteral("无法写入文件“%1”（%2）").arg(path, file.errorString());
        result.rows = 0;
    }
    return result;
}

}  // namespace ReviewLogCsv
