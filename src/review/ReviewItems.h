#pragma once

#include "review/ReviewTypes.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class Settings;

namespace review {

// A card's item as its book holds it now, in clear text.
struct ReviewItem {
    QString spanish;
    QString phonetic;      // words only
    QString partOfSpeech;  // words only
    QString meaning;
    QString alias;  // the registry alias of the book's file
    QString table;
    qint64 rowid = 0;
};

// Finds cards' items in their books: a course book under Data/ by its file name, the learner's
// libraries in their own file. The row is found by its stored (enciphered) text, so a rebuilt
// course that renumbered its rows still finds it.
class ReviewItems {
  public:
    ReviewItems(QString userAlias, const Settings& settings);

    // Nothing when the book or the item is gone.
    std::optional<ReviewItem> resolve(const CardKey& key);
    // The item's Spanish clip (empty when it has none).
    QByteArray clip(const ReviewItem& item) const;
    // Closes the books opened for the cards (the learner's library stays as it is).
    void release();
    // Up to count other items of the same book, in clear text, to choose among.
    QStringList others(const ReviewItem& item, int count) const;

  private:
    QString aliasFor(const QString& book);

    QString userAlias_;
    const Settings& settings_;
    QHash<QString, QString> aliases_;  // book file → bound alias
};

}  // namespace review
