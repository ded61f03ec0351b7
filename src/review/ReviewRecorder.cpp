/*
 * Turns each drill verdict into a card key (book file name plus enciphered text) and grades it
 * through the store with an Fsrs built from the current settings. The opposite direction is added
 * as a companion card in the same commit.
 */
#include "review/ReviewRecorder.h"

#include "core/Settings.h"
#include "review/ReviewSettings.h"
#include "store/Databases.h"
#include "store/StoreKeys.h"

#include <QDateTime>
#include <QFileInfo>
#include <QtDebug>

namespace review {

ReviewRecorder::ReviewRecorder(const QString& userAlias, Settings& settings, WallClock now)
    : store_(userAlias), settings_(settings), now_(std::move(now)) {
    if (!now_) now_ = [] { return QDateTime::currentSecsSinceEpoch(); };
}

std::optional<CardKey> ReviewRecorder::keyFor(const QString& bookAlias, ItemKind kind,
                                              const QString& text, Direction direction) const {
    QString relative = Databases::instance().relativePath(bookAlias);
    if (relative.isEmpty() || text.isEmpty()) return std::nullopt;
    // Backslashes become slashes so QFileInfo takes the last part as the file name on any
    // platform; the key keeps only that name, as ReviewItems looks books up by file name.
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const auto field = kind == ItemKind::Word ? StoreKeys::Field::DanCi : StoreKeys::Field::JuZi;
    return CardKey{QFileInfo(relative).fileName(), kind,
                   StoreKeys::encipher(field, text, StoreKeys::FieldKeys::from(settings_)),
                   direction};
}

void ReviewRecorder::verdict(const ReviewVerdict& v) {
    const ItemKind kind = kindOf(v.source);
    const Direction direction = directionOf(v.source);
    const std::optional<CardKey> key = keyFor(v.bookAlias, kind, v.text, direction);
    if (!key) return;
    const qint64 at = now_();
    // Built per verdict, so a changed retention takes effect on the next one.
    const Fsrs fsrs(paramsFrom(settings_));
    CardKey other = *key;
    other.direction =
        direction == Direction::FromMeaning ? Direction::FromSound : Direction::FromMeaning;
    if (!store_.grade(*key, gradeFor(v.source, v.facts), v.source, at, fsrs, other)) {
        // On failure nothing is emitted, so listeners only hear of committed verdicts.
        qWarning("review: the verdict could not be saved: %s", qPrintable(store_.lastError()));
        return;
    }
    emit changed();
}

}  // namespace review
