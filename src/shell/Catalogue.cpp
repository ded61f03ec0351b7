#include "shell/Catalogue.h"

#include "store/Databases.h"
#include "store/Query.h"

namespace {

struct Tables {
    QString alias;
    QString unitTable;
    QString lessonTable;
    QString order;  // the catalogue's own order, or ID order in the user library
};

// Units of a book and, for each, its lessons; false when a table cannot be read.
bool readUnits(const Tables& t, const QString& book, QList<CatalogueUnit>& units) {
    Query unitQuery(t.alias, {"select *", "From " + t.unitTable, "Where Book=:dept1", t.order});
    unitQuery.setParam("dept1", book);
    if (!unitQuery.open()) return false;
    for (; !unitQuery.eof(); unitQuery.next()) {
        CatalogueUnit unit{unitQuery.text("Unit"), {}};
        Query lessonQuery(t.alias,
                          {"select *", "From " + t.lessonTable, "Where Unit=:dept1", t.order});
        lessonQuery.setParam("dept1", unit.name);
        if (!lessonQuery.open()) return false;
        for (; !lessonQuery.eof(); lessonQuery.next()) unit.lessons << lessonQuery.text("Lesson");
        units << unit;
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
    Query bookQuery("Menu_Data", {"select *", "From TB_" + c + "Book", "Order by rowid"});
    if (bookQuery.open()) {
        for (; !bookQuery.eof(); bookQuery.next()) {
            books << CatalogueBook{bookQuery.text("Book"), {}};
            const bool isUser = books.last().name == userBook(kind);
            if (!readUnits(isUser ? user : course, books.last().name, books.last().units)) break;
        }
    }
    if (releaseAfter) Databases::instance().releaseThread();
    return books;
}

QList<CatalogueUnit> readUserWordLibrary() {
    QList<CatalogueUnit> units;
    readUnits({"User_Data", "TB_cUnit", "TB_cLesson", "Order by ID"}, userBook(MenuKind::Word),
              units);
    return units;
}

}  // namespace Catalogue
