#pragma once

#include "store/StoreKeys.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The review log as a CSV file a learner can take elsewhere: UTF-8 with a byte-order mark, a
// header, then one row per review, oldest first: time (local, ISO 8601 with its UTC offset),
// book, item (clear text), direction, grade (1 again … 4 easy), interval (days set by the review).
namespace ReviewLogCsv {

// The header row's fields.
QStringList header();

// One CSV field, quoted when it holds a separator, a quote or a line break.
QString field(const QString& text);

// The name of each direction of a card.
QString directionName(int direction);

// Writes the file atomically (a temporary file renamed over path on success). bookNames maps
// "<file in lower case>/<kind>" to the book's name; a book not in it is shown by its file name.
// The number of rows written, or the problem in the learner's words.
struct Result {
    qint64 rows = 0;
    std::optional<QString> error;
};
Result write(QSqlDatabase& db, const QString& path, const QHash<QString, QString>& bookNames,
             const StoreKeys::FieldKeys& keys);

// The key of bookNames for a card's book.
QString bookKey(const QString& file, int kind);

}  // namespace ReviewLogCsv
