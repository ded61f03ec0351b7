#pragma once

#include "components/LessonNames.h"
#include "components/ListeningJob.h"
#include "store/ClipSource.h"
#include "store/StoreKeys.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

// A lesson read straight from the book bound to "Word_Data" or "Sentence_Data", for runs that
// have no working table (the command-line export, benchmarks). Texts come in book order; the
// clips are read a few items ahead as the job asks for them, on the calling thread's
// connection, so every thread can run a lesson of its own.
class BookLesson : public ClipFeed {
  public:
    // The lessons of a book in catalogue order: its units, then each unit's lessons.
    static QStringList lessonsOf(MenuKind kind, const QString& book);

    // False when the lesson's rows cannot be read; an unknown lesson loads as empty.
    bool load(MenuKind kind, const QString& lesson, const StoreKeys::FieldKeys& keys);
    const std::vector<ListeningItem>& items() const { return items_; }
    // Puts the items in a random order (the clips follow them).
    void shuffle();

    std::optional<QByteArray> clip(int item, Voice voice) override;

  private:
    MenuKind kind_ = MenuKind::Word;
    std::shared_ptr<const ClipSource> clips_;
    std::vector<qint64> rows_;
    std::vector<ListeningItem> items_;
    QHash<int, QVariantList> ahead_;  // the clips of the items read ahead, by item
};
