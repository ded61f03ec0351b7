#include "store/UserSchema.h"

#include "store/Schema.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Each entry takes a file from the version before it to its own number.
QStringList stepStatements(int version) {
    switch (version) {
        case 1:
            return Schema::statements(Schema::Kind::User);
        case 2:
            // The daily review's cards and its append-only log, and the study time per day.
            // Item is the item's Spanish text as its book stores it (enciphered), so a card finds
            // its row again after a rebuild renumbers the book.
            return {
                "CREATE TABLE ReviewCard (ID INTEGER PRIMARY KEY AUTOINCREMENT, Book TEXT NOT "
                "NULL, "
                "Kind INTEGER NOT NULL, Item TEXT NOT NULL, Direction INTEGER NOT NULL, "
                "State INTEGER NOT NULL DEFAULT 0, Due INTEGER NOT NULL DEFAULT 0, "
                "Stability REAL NOT NULL DEFAULT 0, Difficulty REAL NOT NULL DEFAULT 0, "
                "Reps INTEGER NOT NULL DEFAULT 0, Lapses INTEGER NOT NULL DEFAULT 0, "
                "Step INTEGER NOT NULL DEFAULT 0, LastReview INTEGER, Added INTEGER NOT NULL)",
                "CREATE UNIQUE INDEX ReviewCard_Item ON ReviewCard (Book, Kind, Item, Direction)",
                "CREATE INDEX ReviewCard_Due ON ReviewCard (Due)",
                "CREATE TABLE ReviewLog (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                "CardID INTEGER NOT NULL, Time INTEGER NOT NULL, Grade INTEGER NOT NULL, "
                "State INTEGER NOT NULL, LastInterval INTEGER NOT NULL DEFAULT 0, "
                "ScheduledDays INTEGER NOT NULL DEFAULT 0, Stability REAL NOT NULL, "
                "Difficulty REAL NOT NULL, Due INTEGER NOT NULL, Source INTEGER NOT NULL DEFAULT "
                "0)",
                "CREATE INDEX ReviewLog_Time ON ReviewLog (Time)",
                "CREATE INDEX ReviewLog_Card ON ReviewLog (CardID)",
                "CREATE TABLE StudyDay (Day TEXT PRIMARY KEY, Seconds INTEGER NOT NULL DEFAULT 0)",
            };
        case 3:
            // The daily review's due count and session order read only these columns of the
            // due cards: one covering index keeps both off the table rows.
            return {
                "CREATE INDEX ReviewCard_DueOrder ON ReviewCard (Due, State, Stability, "
                "LastReview)",
            };
        case 4:
            // The learner's entries are said by the course's voices: one row per entry, by its
            // ID, with the stored texts each clip was made from, so a changed text is known to
            // need its clip made again. A group is found by its full name: with the indexes a
            // group of a library of any size opens at the cost of its own rows.
            return {
                "CREATE TABLE WordClip (ID INTEGER PRIMARY KEY, Spanish TEXT, Chinese TEXT, "
                "Sound_Vq BLOB, Sound_Chi BLOB)",
                "CREATE TABLE SentenceClip (ID INTEGER PRIMARY KEY, Spanish TEXT, Chinese TEXT, "
                "Sound_Vq BLOB, Sound_Chi BLOB)",
                "CREATE INDEX TB_Word_Lesson ON TB_Word (Lesson)",
                "CREATE INDEX TB_Sentence_Lesson ON TB_Sentence (Lesson)",
            };
        default:
            return {};
    }
}

constexpr int kCurrent = 4;

std::optional<int> scalarInt(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) return std::nullopt;
    return q.value(0).toInt();
}

}  // namespace

namespace UserSchema {

int currentVersion() {
    return kCurrent;
}

QStringList step(int version) {
    return stepStatements(version);
}

QString clipTable(const QString& entryTable) {
    if (entryTable.compare(QLatin1String("TB_Word"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("WordClip");
    if (entryTable.compare(QLatin1String("TB_Sentence"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("SentenceClip");
    return {};
}

std::optional<int> versionOf(QSqlDatabase& db) {
    const std::optional<int> stored = scalarInt(db, QStringLiteral("PRAGMA user_version"));
    if (!stored) return std::nullopt;
    if (*stored != 0) return stored;
    const std::optional<int> tables =
        scalarInt(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                     "name NOT LIKE 'sqlite_%'"));
    if (!tables) return std::nullopt;
    return *tables == 0 ? 0 : 1;
}

std::optional<QString> upgrade(QSqlDatabase& db) {
    const std::optional<int> version = versionOf(db);
    if (!version) return QStringLiteral("无法读取资料文件的版本");
    if (*version > kCurrent)
        return QStringLiteral("资料文件来自更新版本的程序（版本 %1），请先升级程序").arg(*version);
    for (int v = *version + 1; v <= kCurrent; ++v) {
        // Immediate: the program's other connections (workers open the library too) may be
        // upgrading the same file right now; the step runs once, under the write lock, and a
        // step another connection ran meanwhile is not run again.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return QStringLiteral("无法升级资料文件");
        const std::optional<int> now = versionOf(db);
        bool ok = now.has_value();
        if (ok && *now < v) {
            for (const QString& statement : stepStatements(v)) ok = ok && q.exec(statement);
            ok = ok && q.exec(QStringLiteral("PRAGMA user_version = %1").arg(v));
        }
        ok = ok && q.exec(QStringLiteral("COMMIT"));
        if (!ok) {
            q.exec(QStringLiteral("ROLLBACK"));
            return QStringLiteral("无法升级资料文件（第 %1 步）").arg(v);
        }
    }
    // An unversioned file gets its number, so later steps know where it stands.
    if (*version == kCurrent && scalarInt(db, QStringLiteral("PRAGMA user_version")) == 0) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kCurrent)))
            return QStringLiteral("无法升级资料文件");
    }
    return std::nullopt;
}

}  // namespace UserSchema
