/*
 * Reads a course catalogue of books, their units and each unit's lessons into plain lists, from
 * "Menu_Data" for the course and "User_Data" for the learner's library. read walks the book table.
 * On the first course book and on the first user book it reads every unit of that source at once,
 * then gives each book its units by name. readAllUnits reads the lessons first, so each unit row
 * can take its lesson list as the row is read.
 */
#include "shell/Catalogue.h"

#include "store/Databases.h"
#include "store/Query.h"

namespace {

// One source's unit and lesson tables, with the order clause that both of its queries use.
struct Tables {
    QString alias;
    QString unitTable;
    QString lessonTable;
    QString order;  // the catalogue's own order, or ID order in the user library
};

// Every unit of the tables grouped by book, each with its lessons: two queries for the whole
// catalogue, however large. False when a table cannot be read.
bool readAllUnits(const Tables& t, QHash<QString, QList<CatalogueUnit>>& byBook) {
    Query lessonQuery(t.alias, {"select Unit, Lesson", "From " + t.lessonTable, t.order});
    if (!lessonQuery.open()) return false;
    // Keyed by unit name, so two units with the same name in one source share one lesson list.
    QHash<QString, QStringList> lessons;
    for (; !lessonQuery.eof(); lessonQuery.next())
        lessons[lessonQuery.text("Unit")] << lessonQuery.text("Lesson");
    Query unitQuery(t.alias, {"select Book, Unit", "From " + t.unitTable, t.order});
    if (!unitQuery.open()) return false;
    for (; !unitQuery.eof(); unitQuery.next()) {
        const QString unit = unitQuery.text("Unit");
        // A unit with no lesson rows gets an empty list.
        byBook[unitQuery.text("Book")] << CatalogueUnit{unit, lessons.value(unit)};
    }
    return true;
}

}  // namespace

namespace Catalogue {

QString userBook(MenuKind kind) {
    return kind == MenuKind::Word ? QStringLiteral("用户词库") : QStringLiteral("用户句子");
}

QList<CatalogueBook> read(MenuKind kind, bool releaseAfter) {
    const QString c = kind == MenuKind::Word ? QStringLiteral("c") : QStringLiteral("j");
    const Tables course{"Menu_Data", "TB_" + c + "Unit", "TB_" + c + "Lesson", "Order by rowid"};
    const Tables user{"User_Data", "TB_" + c + "Unit", "TB_" + c + "Lesson", "Order by ID"};
    QList<CatalogueBook> books;
    Query bookQuery("Menu_Data", {"select Book", "From TB_" + c + "Book", "Order by rowid"});
    if (bookQuery.open()) {
        QHash<QString, QList<CatalogueUnit>> courseUnits, userUnits;
        bool courseRead = false, userRead = false, ok = true;
        for (; ok && !bookQuery.eof(); bookQuery.next()) {
            const QString name = bookQuery.text("Book");
            const bool isUser = name == userBook(kind);
            // read and units select the flag and the map of this book's source, so each source's
            // tables are read at most once per call.
            bool& read = isUser ? userRead : courseRead;
            auto& units = isUser ? userUnits : courseUnits;
            // After a failed read, ok ends the loop, but the current book is still appended with
            // whatever units were gathered.
            if (!read) ok = readAllUnits(isUser ? user : course, units);
            read = true;
            books << CatalogueBook{name, units.value(name)};
        }
    }
    // This runs even when the book table cannot be opened, so the calling thread's connections are
    // released either way.
    if (releaseAfter) Databases::instance().releaseThread();
    return books;
}

QList<CatalogueUnit> readUserWordLibrary() {
    QHash<QString, QList<CatalogueUnit>> units;
    // The success flag is not checked here. A table that cannot be read gives an empty or partial
    // list.
    readAllUnits({"User_Data", "TB_cUnit", "TB_cLesson", "Order by ID"}, units);
    return units.value(userBook(MenuKind::Word));
}

}  // namespace Catalogue
