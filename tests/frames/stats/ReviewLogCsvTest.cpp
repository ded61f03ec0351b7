// The review log exported as CSV and read back.
#include "StatsFixture.h"
#include "frames/stats/ReviewLogCsv.h"
#include "store/Schema.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace StatsFixture;

namespace {

// A small CSV reader: quoted fields with doubled quotes, CRLF rows.
QList<QStringList> parse(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // Walks the text one character at a time: inside quotes, commas and line ends are kept as text
    // and a doubled quote gives one literal quote, so "a""b",c followed by CRLF parses to the row
    // a"b and c.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The bounds check keeps a quote that is the last character of the text from reading
            // past the end; such a quote just closes the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row << field;
            field.clear();
        } else if (c == '\r') {
        } else if (c == '\n') {
            // Only LF ends a row; CR is dropped above, so CRLF ends it once. Characters after the
            // last LF are never added to rows, so every exported row must end with a line break to
            // be seen here.
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

// Stores items in the ciphered form the export has to undo: kind 1 uses the JuZi field key and any
// other kind the DanCi key.
QString enciphered(int kind, const QString& text) {
    return StoreKeys::encipher(kind == 1 ? StoreKeys::Field::JuZi : StoreKeys::Field::DanCi, text);
}

class ReviewLogCsvTest : public ::testing::Test {
  protected:
    // The handle is closed and emptied before the named connection is removed, because removal
    // while a QSqlDatabase still refers to it leaves the connection in use.
    void TearDown() override {
        db.close();
        db = {};
        QSqlDatabase::removeDatabase(QStringLiteral("csv"));
    }
    // Writes the log with the built-in field keys and the book-name map, checks that no error was
    // reported and that the row count matches, then returns the raw file bytes, byte order mark
    // included.
    QByteArray exportBytes(qint64 expectedRows) {
        const QString path = dir.filePath(QStringLiteral("log.csv"));
        const ReviewLogCsv::Result r =
            ReviewLogCsv::write(db, path, names, StoreKeys::FieldKeys::builtIn());
        EXPECT_FALSE(r.error.has_value()) << r.error.value_or(QString()).toStdString();
        EXPECT_EQ(r.rows, expectedRows);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QTemporaryDir dir;
    QSqlDatabase db;
    // Gives the display name of book file b1.dat, kind 0; a book absent from this map is shown by
    // its file name, as U_DATA.dat is in the expected rows.
    QHash<QString, QString> names = {{ReviewLogCsv::bookKey("b1.dat", 0), "现代西班牙语, 第一册"}};
};

TEST_F(ReviewLogCsvTest, RowsComeBackInTimeOrderWithClearTextAndQuotedFields) {
    db = memoryLibrary(QStringLiteral("csv"));
    const qint64 word = addCard(db, {"b1.dat", 0, enciphered(0, "niño"), 0, 2,
                                     "2026-04-01T09:00:00", "2026-03-24T09:00:00", 2});
    const qint64 sentence = addCard(db, {"U_DATA.dat", 1, enciphered(1, "Dice \"hola\", ¿no?"), 1,
                                         1, "2026-03-30T09:00:00", "2026-03-29T09:00:00", 1});
    // Reviews are inserted out of time order, so the export has to sort them; 03-24 and 03-29
    // 23:30 lie on either side of the spring change, so their offsets differ (+01:00 and +02:00).
    addReview(db, word, "2026-03-29T23:30:00", 3, 21, 30);    // summer time, +02:00
    addReview(db, sentence, "2026-03-24T09:00:00", 1, 0, 0);  // winter time, +01:00
    addReview(db, word, "2026-03-24T08:00:00", 4, 0, 8);

    const QByteArray bytes = exportBytes(3);
    // A UTF-8 byte order mark leads the file and is stripped before parsing.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> rows = parse(QString::fromUtf8(bytes.mid(3)));
    // Header first, then rows by time; the sentence's quotes and comma survive quoting, and items
    // come back deciphered.
    const QList<QStringList> expected = {
        ReviewLogCsv::header(),
        {"2026-03-24T08:00:00+01:00", "现代西班牙语, 第一册", "niño", "词义→西语", "4", "8"},
        {"2026-03-24T09:00:00+01:00", "U_DATA.dat", "Dice \"hola\", ¿no?", "听音→西语", "1", "0"},
        {"2026-03-29T23:30:00+02:00", "现代西班牙语, 第一册", "niño", "词义→西语", "3", "30"},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(ReviewLogCsvTest, AnEmptyLogOrALibraryWithoutOneGivesTheHeaderAlone) {
    for (bool withTables : {true, false}) {
        SCOPED_TRACE(withTables ? "empty log" : "no review tables");
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("csv"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        // With tables: a fresh library at the current schema whose review log is empty. Without: a
        // user library created by the older schema, which has no review tables at all.
        if (withTables) {
            db.close();
            db = {};
            QSqlDatabase::removeDatabase(QStringLiteral("csv"));
            db = memoryLibrary(QStringLiteral("csv"));
        } else {
            ASSERT_TRUE(Schema::create(db, Schema::Kind::User));
        }
        const QByteArray bytes = exportBytes(0);
        EXPECT_EQ(parse(QString::fromUtf8(bytes.mid(3))),
                  QList<QStringList>{ReviewLogCsv::header()});
        // Frees the "csv" connection name so the next round can add it again.
        TearDown();
    }
}

}  // namespace
