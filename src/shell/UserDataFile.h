#pragma once

#include <QString>
#include <optional>

// Whole-file work on the learner's library, outside the database registry: consistent copies
// through SQLite's online backup API, the private copy a restore checks, and the generations
// of replaced libraries kept beside it. Every problem is in the learner's words.
namespace UserDataFile {

// Copies the database at source into a fresh file at target (replaced if present): the pages
// are read as one consistent snapshot, written to a temporary file beside target, flushed and
// renamed over it, so target is never half written and a failure leaves nothing new.
std::optional<QString> snapshot(const QString& source, const QString& target);

// Copies a chosen backup's bytes (and its WAL, if one lies beside it) to copy, which is then
// the only file worked on: the chosen one is only read.
std::optional<QString> privateCopy(const QString& chosen, const QString& copy);

// Keeps library as "<library>.bak", the generations before it moving to ".bak.1" … ".bak.4"
// and the oldest dropped. The copy is written in full first and each move is one rename, so a
// kill at any point leaves every earlier generation but at most one. A library whose bytes
// equal a kept generation's is not kept twice.
std::optional<QString> keepGeneration(const QString& library);
constexpr int kGenerations = 5;
QString generationName(const QString& library, int age);  // 0: ".bak", n: ".bak.n"

// Folds the library's write-ahead log back into it, so its file alone holds every commit. Fails
// while a connection to it is still open elsewhere: the log would then be lost by a replace.
std::optional<QString> foldLog(const QString& library);

// Puts the checked copy in the library's place in one rename, with the files SQLite keeps
// beside a database (journal, WAL) of the old one removed first so none is applied to it.
std::optional<QString> replace(const QString& copy, const QString& library);

// Removes path and the journal, WAL and shared-memory files SQLite may have left beside it.
void removeWithCompanions(const QString& path);

}  // namespace UserDataFile
