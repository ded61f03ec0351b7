#pragma once

#include "store/UserLibrary.h"
#include "store/sheets/Spreadsheet.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// Spreadsheet rows into the learner's library: either into a unit, split into numbered groups
// of perGroup entries (unit + "第g组", an existing group of that name is filled further), or all
// into one group. The whole import is one transaction with one prepared insert, so it lands
// completely or not at all.
struct ImportPlan {
    QString unit;
    QString group;  // empty: split into numbered groups of the unit
    int perGroup = 15;
    bool skipFirst = false;
    // Sheet columns from 0; -1 for none.
    int textColumn = -1;
    int partOfSpeechColumn = -1;  // words only
    int meaningColumn = -1;
};

struct ImportResult {
    bool ok = false;
    bool cancelled = false;
    int imported = 0;
    int skipped = 0;  // rows with other texts but no word (or sentence)
    QStringList newGroups;
    QString error;  // the engine's message
};

namespace LibraryImport {

constexpr int kMinPerGroup = 15;

// The name of group number g (from 1) of a unit.
QString groupName(const QString& unit, int number);

// The rows that will be imported, trimmed, without the header row (when skipped), without rows
// whose cells are all empty and without rows whose word (or sentence) is empty; *skipped counts
// the last.
QVector<QStringList> entryRows(const QVector<QStringList>& rows, const ImportPlan& plan,
                               int* skipped = nullptr);

// A read sheet in the form the import takes: only the plan's columns (given as sheet columns
// from 0), only rows holding data in them; the plan's columns are rewritten to match.
// *numbers gets each row's sheet row number (from 1).
QVector<QStringList> sheetRows(const SheetData& sheet, ImportPlan& plan, QVector<int>* numbers);

// Rows (1-based, as the sheet numbers them: numbers[i] for rows[i] when given) whose word or
// meaning holds characters the stored code pages cannot keep, each with those characters; at
// most `limit` of them.
struct Unstorable {
    int row;
    QString characters;
};
QList<Unstorable> unstorable(const QVector<QStringList>& rows, const ImportPlan& plan, int limit,
                             const QVector<int>& numbers = {});

// Runs the import on the calling thread's connection of alias. progress(done, total) is called
// now and then; returning false cancels (the transaction is rolled back).
ImportResult run(const QString& alias, const LibraryKind& kind, const StoreKeys::FieldKeys& keys,
                 const ImportPlan& plan, const QVector<QStringList>& rows,
                 const std::function<bool(int done, int total)>& progress = {});

}  // namespace LibraryImport
