#pragma once

#include "components/LessonNames.h"

#include <QString>

class Dialogs;

// Binds "Word_Data" or "Sentence_Data" to the chosen book's database file, as named in the
// catalogue. A book that is not in the catalogue, has no file name, or whose file is missing is
// reported to the learner and nothing is bound. True when bound.
bool openBookDatabase(Dialogs& dialogs, MenuKind kind, const QString& book);

// The database alias of a kind's book.
QString bookAlias(MenuKind kind);
