#pragma once

#include "store/UserLibrary.h"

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
    QStringList newGroups;
    QString error;  // the engine's message
};

namespace LibraryImport {

constexpr int kMinPerGroup = 15;

// The name of group number g (from 1) of a unit.
QString groupName(const QString& unit, int number);

// The rows that will be imported, trimmed, without the header row (when skipped) and without
// rows whose cells are all empty.
QVector<QStringList> entryRows(const QVector<QStringList>& rows, const ImportPlan& plan);

// Rows (1-based, as the sheet numbers them) whose word or meaning holds characters the stored
// code pages cannot keep, each with those characters; at most `limit` of them.
struct Unstorable {
    int row;
    QString characters;
};
QList<Unstorable> unstorable(const QVector<QStringList>& rows, const ImportPlan& plan, int limit);

// Runs the import on the calling thread's connection of alias. progress(done, total) is called
// now and then; returning false cancels (the transaction is rolled back).
ImportResult run(const QString& alias, const LibraryKind& kind, const StoreKeys::FieldKeys& keys,
                 const ImportPlan& plan, const QVector<QStringList>& rows,
                 const std::function<bool(int done, int total)>& progress = {});

}  // namespace LibraryImport
