#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The pronunciation data of the course (database "Foreign_Voice"): the model sound and
// explanation of every letter and sound code (`SpanishLetter`), sample words (`WordSample`)
// and the combination syllables of the consonants (`CombineVoice`). Keys are matched without
// regard to case, "Ñ" and "ñ" included, which SQLite's own folding does not do. A missing row
// or a null field comes back empty.
class VoiceBook {
  public:
    explicit VoiceBook(QString alias = QStringLiteral("Foreign_Voice"));

    // The query key of a caption: lower case ("CH" → "ch", "Ñ" → "ñ").
    static QString keyOf(const QString& caption);

    struct Letter {
        QByteArray sound;    // the model, MP3 (or any format the player reads)
        QByteArray explain;  // the explanation, UTF-8 HTML
    };
    // Nothing when the key has no row.
    std::optional<Letter> letter(const QString& key);

    struct Sample {
        QString word;
        QString chinese;
        qint64 row = 0;  // read the sound with sampleSound when it is wanted
    };
    std::vector<Sample> samples(const QString& key);
    QByteArray sampleSound(qint64 row);

    // The first count syllables of a consonant in `ID` order.
    QStringList combinations(const QString& key, int count);
    // The sound of the first syllable with this caption in `ID` order.
    QByteArray combinationSound(const QString& syllable);

  private:
    // Rows (rowid) of a table whose key field matches key, in the order given.
    QList<qint64> rowsOf(const QString& table, const QString& order, const QString& key);

    QString alias_;
};
