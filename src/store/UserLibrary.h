#pragma once

#include "store/CodePage.h"
#include "store/StoreKeys.h"

#include <QList>
#include <QString>
#include <QStringList>

// What tells the word library from the sentence library: tables, fields, book and keys.
struct LibraryKind {
    QString book;          // "用户词库" / "用户句子"
    QString unitTable;     // TB_cUnit / TB_jUnit
    QString groupTable;    // TB_cLesson / TB_jLesson
    QString entryTable;    // TB_Word / TB_Sentence
    QString clipTable;     // WordClip / SentenceClip: the entries' clips by ID
    QString textField;     // DanCi / JuZi (Spanish, code page 1252)
    QString meaningField;  // CiYi / JuYi (Chinese)
    bool partOfSpeech;     // CiXing kept in clear (words only)
    StoreKeys::Field textCipher;
    StoreKeys::Field meaningCipher;

    static const LibraryKind& words();
    static const LibraryKind& sentences();
    bool isWords() const { return partOfSpeech; }
};

// One word or sentence of a group, deciphered.
struct LibraryEntry {
    qint64 id = 0;
    QString text;
    QString partOfSpeech;  // words only
    QString meaning;
};

// The learner's own library in the user database. Names are compared exactly; every filter is a
// bound parameter, and every change of more than one row runs in one transaction, so a failure
// or a kill leaves the library as it was before or after, never half-changed.
//
// A group's full name is its unit's name followed by the group's own name. Full names must be
// unique across all units of the library (the catalogue and the study frames find a group by
// its full name alone), so every operation that makes a full name checks all units.
class UserLibrary {
  public:
    UserLibrary(const LibraryKind& kind, StoreKeys::FieldKeys keys,
                QString alias = QStringLiteral("User_Data"));

    enum class Status { Ok, Taken, Failed };
    struct Outcome {
        Status status = Status::Ok;
        QString taken;  // the name already in use (Taken)
        bool ok() const { return status == Status::Ok; }
    };

    const LibraryKind& kind() const { return kind_; }

    QStringList units() const;
    QStringList groups(const QString& unit) const;
    // The entries of a group in ID order, deciphered once here.
    QList<LibraryEntry> entries(const QString& group) const;

    static QString firstGroupName(const QString& unit);

    // A unit with its group unit + "第1组". Taken names: the unit itself or that group name.
    Outcome addUnit(const QString& unit);
    // The unit, its groups (only their unit-name prefix changes) and their entries.
    Outcome renameUnit(const QString& from, const QString& to);
    // The unit with its groups and entries; refused for the last unit.
    bool deleteUnit(const QString& unit);

    Outcome addGroup(const QString& unit, const QString& ownName);
    // The group becomes unit + ownName, and so do the full group names of its entries.
    Outcome renameGroup(const QString& unit, const QString& fullName, const QString& ownName);
    // The group's entries; the group record too unless it is the last of its unit. True when the
    // record went.
    bool deleteGroup(const QString& unit, const QString& fullName, bool* removed = nullptr);

    // Whether the group holds an entry whose text enciphers to the same stored value.
    bool hasEntry(const QString& group, const QString& text) const;
    // The new entry's ID, or 0 on failure.
    qint64 addEntry(const QString& unit, const QString& group, const LibraryEntry& entry);
    bool updateEntry(const QString& unit, const QString& group, const LibraryEntry& entry);
    bool deleteEntry(qint64 id);

    QString encipherText(const QString& text) const;
    QString encipherMeaning(const QString& meaning) const;

    QString lastError() const { return error_; }

  private:
    bool exists(const QString& table, const QString& field, const QString& value) const;
    // Full names the unit's groups would get under another unit name that another unit already
    // uses; the first one found.
    QString groupNameClash(const QString& from, const QString& to) const;

    LibraryKind kind_;
    StoreKeys::FieldKeys keys_;
    QString alias_;
    mutable QString error_;
};

// The characters of a text that a code page cannot hold (each listed once, in order of first
// appearance); empty when the whole text can be stored.
QString unstorableCharacters(const QString& text, CodePage page);
