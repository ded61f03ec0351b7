#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The tables of every database file, as creation statements shared by the program and the
// course builder.
namespace Schema {

enum class Kind {
    Catalogue,     // m_Data.dat
    WordBook,      // one per word book
    SentenceBook,  // one per sentence book
    User,          // u_Data.dat
    Sound,         // VoiceDB.dat
    Document,      // GData.dat
    Resource,      // Resource.dat
    Progress,      // TempDB.dat: tables appear as drills are saved
    VoiceNames     // VoiceName.Dat
};

QStringList statements(Kind kind);

// The tables a file of the kind must hold.
QStringList tableNames(Kind kind);

// Runs the statements of kind on db in one transaction; false (and nothing created) on failure.
bool create(QSqlDatabase& db, Kind kind);

}  // namespace Schema
