#pragma once

#include "components/LessonNames.h"

#include <QList>
#include <QStringList>

// The course catalogue as plain data, read off the GUI thread and turned into menus on it.
struct CatalogueUnit {
    QString name;
    QStringList lessons;
};
struct CatalogueBook {
    QString name;
    QList<CatalogueUnit> units;
};

namespace Catalogue {

// The user libraries' book names, listed in the catalogue but kept in "User_Data".
QString userBook(MenuKind kind);

// Books, units and lessons of one catalogue in the tables' own order; the user library's units
// and groups come from "User_Data" in ID order. Safe on any thread (the thread's own
// connections are used and released at the end when releaseAfter is set). A table that cannot
// be read stops the walk: what was read so far is returned.
QList<CatalogueBook> read(MenuKind kind, bool releaseAfter);

// Units and groups of the user word library, in ID order (two levels).
QList<CatalogueUnit> readUserWordLibrary();

}  // namespace Catalogue
