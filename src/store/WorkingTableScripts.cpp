/*
 * Builds the scripts that drop, recreate and select the in-memory working tables, as lists of
 * script lines. Each public function picks a table name and a field list, and wrapped places that
 * list between the drop/create lines and the closing select. The variants differ only in table
 * name, in the text type of some columns, and in whether word or sentence columns appear.
 */
#include "store/WorkingTableScripts.h"

namespace {

QStringList wrapped(const QString& table, const QStringList& fields) {
    // Each field line carries its own trailing comma and the last one has none, so "  );" can
    // close the create statement right after them.
    return QStringList{"Drop table " + table + ";", "Create table " + table + "("} + fields +
           QStringList{"  );", "select * from " + table + ";"};
}

// text sets the type of five columns (CiXing, CiYi, Lesson, Unit, Book); DanCi and YinBiao stay
// WideString in every variant.
QStringList wordFields(const QString& text) {
    return {"  ID AUTOINC,",
            "  DanCi WideString(200),",
            "  YinBiao WideString(200),",
            "  CiXing " + text + "(10),",
            "  CiYi " + text + "(200),",
            "  Sound_Vq BLOB,",
            "  Sound_Chi BLOB,",
            "  Lesson " + text + "(50),",
            "  Unit " + text + "(50),",
            "  Book " + text + "(50),",
            "  GD_Flag CHAR(1)"};
}

}  // namespace

namespace WorkingTableScripts {

QStringList words(const QString& table) {
    return wrapped(table, wordFields(QStringLiteral("WideString")));
}

QStringList reviewWords() {
    return wrapped(QStringLiteral("WordTemp"), wordFields(QStringLiteral("STRING")));
}

QStringList sentences() {
    return wrapped(
        QStringLiteral("TextTemp"),
        {"  ID AUTOINC,", "  JuZi WideString(800),", "  JuYi WideString(800),", "  Sound_Vq BLOB,",
         "  Sound_Chi BLOB,", "  Lesson WideString(50),", "  SoundCode STRING(50)"});
}

// Both variants start with ID and end with the sound, Lesson and SoundCode lines. The middle block
// therefore always ends with a comma, because more lines follow it.
QStringList wordsOrSentences(bool words) {
    QStringList fields{"  ID AUTOINC,"};
    if (words) {
        fields << "  DanCi WideString(200),"
               << "  YinBiao WideString(200),"
               << "  CiXing WideString(10),"
               << "  CiYi WideString(200),";
    } else {
        fields << "  JuZi WideString(800),"
               << "  JuYi WideString(800),";
    }
    fields << "  Sound_Vq BLOB,"
           << "  Sound_Chi BLOB,"
           << "  Lesson STRING(50),"
           << "  SoundCode STRING(50)";
    return wrapped(QStringLiteral("WordTextTemp"), fields);
}

}  // namespace WorkingTableScripts
