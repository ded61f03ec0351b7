/*
 * Holds the creation statements of each kind of database file and runs them. tableNames derives
 * the required tables from the same statements, so a table added to a list is both created and
 * checked.
 */
#include "store/Schema.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// Catalogue tables declare no keys, and their rows carry book, unit and lesson names only.
const QStringList kCatalogue = {
    "CREATE TABLE TB_cBook (Book TEXT NOT NULL, DBFileName TEXT)",
    "CREATE TABLE TB_cUnit (Book TEXT NOT NULL, Unit TEXT NOT NULL)",
    "CREATE TABLE TB_cLesson (Unit TEXT NOT NULL, Lesson TEXT NOT NULL)",
    "CREATE TABLE TB_jBook (Book TEXT NOT NULL, DBFileName TEXT)",
    "CREATE TABLE TB_jUnit (Book TEXT NOT NULL, Unit TEXT NOT NULL)",
    "CREATE TABLE TB_jLesson (Unit TEXT NOT NULL, Lesson TEXT NOT NULL)",
};

// Declared keys: a lesson's rows keep their ids when the book is rebuilt or vacuumed, so an open
// lesson and saved drills still find their clips.
const QStringList kWordBook = {
    "CREATE TABLE TB_Word (ID INTEGER PRIMARY KEY, DanCi TEXT, YinBiao TEXT, CiXing TEXT, CiYi "
    "TEXT, Sound_Vq BLOB, "
    "Sound_Chi BLOB, Lesson TEXT, Unit TEXT, Book TEXT)",
    "CREATE INDEX TB_Word_Lesson ON TB_Word (Lesson, Unit, Book)",
};

// Sentence books declare their key and index in the same way as word books, for the same reason.
const QStringList kSentenceBook = {
    "CREATE TABLE TB_Sentence (ID INTEGER PRIMARY KEY, JuZi TEXT, JuYi TEXT, Sound_Vq BLOB, "
    "Sound_Chi BLOB, Lesson TEXT, Unit TEXT, Book TEXT)",
    "CREATE INDEX TB_Sentence_Lesson ON TB_Sentence (Lesson, Unit, Book)",
};

// AUTOINCREMENT keeps SQLite from reusing the id of a deleted row, so an id never comes back for a
// different entry.
const QStringList kUser = {
    "CREATE TABLE TB_cUnit (ID INTEGER PRIMARY KEY AUTOINCREMENT, Book TEXT, Unit TEXT)",
    "CREATE TABLE TB_cLesson (ID INTEGER PRIMARY KEY AUTOINCREMENT, Book TEXT, Unit TEXT, "
    "Lesson TEXT)",
    "CREATE TABLE TB_Word (ID INTEGER PRIMARY KEY AUTOINCREMENT, DanCi TEXT, YinBiao TEXT, "
    "CiXing TEXT, CiYi TEXT, Book TEXT, Unit TEXT, Lesson TEXT)",
    "CREATE TABLE TB_jUnit (ID INTEGER PRIMARY KEY AUTOINCREMENT, Book TEXT, Unit TEXT)",
    "CREATE TABLE TB_jLesson (ID INTEGER PRIMARY KEY AUTOINCREMENT, Book TEXT, Unit TEXT, "
    "Lesson TEXT)",
    "CREATE TABLE TB_Sentence (ID INTEGER PRIMARY KEY AUTOINCREMENT, JuZi TEXT, JuYi TEXT, "
    "Book TEXT, Unit TEXT, Lesson TEXT)",
};

// CombineVoice alone has an id key, and the other two sound tables are keyed by letter text only.
const QStringList kSound = {
    "CREATE TABLE SpanishLetter (Letter TEXT NOT NULL, Sound BLOB, Explain BLOB)",
    "CREATE TABLE WordSample (Letter TEXT NOT NULL, Word TEXT, Chinese TEXT, Sound BLOB)",
    "CREATE TABLE CombineVoice (ID INTEGER PRIMARY KEY AUTOINCREMENT, Letter TEXT, CVoice TEXT, "
    "Sound BLOB)",
};

// Each document has a tree table (Key, Parent, List) and a data table of titled blobs.
const QStringList kDocument = {
    "CREATE TABLE Introduction_TV (Key TEXT NOT NULL, Parent TEXT, List TEXT)",
    "CREATE TABLE Introduction_Data (Title TEXT, Data BLOB)",
    "CREATE TABLE VqSpanish_TV (Key TEXT NOT NULL, Parent TEXT, List TEXT)",
    "CREATE TABLE Tavrelin_Data (Title TEXT, Data BLOB)",
};

const QStringList kResource = {
    "CREATE TABLE ICO (ID INTEGER PRIMARY KEY AUTOINCREMENT, ICO BLOB)",
    "CREATE TABLE PIC (ID INTEGER PRIMARY KEY AUTOINCREMENT, PIC BLOB)",
};

const QStringList kVoiceNames = {
    "CREATE TABLE VoiceName (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT)",
};

}  // namespace

namespace Schema {

QStringList statements(Kind kind) {
    switch (kind) {
        case Kind::Catalogue:
            return kCatalogue;
        case Kind::WordBook:
            return kWordBook;
        case Kind::SentenceBook:
            return kSentenceBook;
        case Kind::User:
            return kUser;
        case Kind::Sound:
            return kSound;
        case Kind::Document:
            return kDocument;
        case Kind::Resource:
            return kResource;
        case Kind::Progress:
            // Progress files start with no tables, so creating one runs nothing and its table list
            // is empty.
            return {};
        case Kind::VoiceNames:
            return kVoiceNames;
    }
    // Reached only for a value outside the enum, which gives no statements.
    return {};
}

QStringList tableNames(Kind kind) {
    // Only statements starting with "CREATE TABLE" give a name, so index statements are not listed
    // as required tables.
    static const QRegularExpression table(R"(^CREATE TABLE (\w+))");
    QStringList names;
    for (const QString& statement : statements(kind)) {
        const auto match = table.match(statement);
        if (match.hasMatch()) names << match.captured(1);
    }
    return names;
}

bool create(QSqlDatabase& db, Kind kind) {
    if (!db.transaction()) return false;
    QSqlQuery query(db);
    for (const QString& statement : statements(kind)) {
        if (!query.exec(statement)) {
            // The statement is released before rollback or commit so it does not stay active while
            // the transaction ends.
            query.finish();
            db.rollback();
            return false;
        }
    }
    query.finish();
    return db.commit();
}

}  // namespace Schema
