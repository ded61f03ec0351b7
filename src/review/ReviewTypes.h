#pragma once

#include "review/Fsrs.h"

#include <QString>

namespace review {

// ReviewCard.Kind.
enum class ItemKind { Word = 0, Sentence = 1 };

// ReviewCard.Direction: what the learner is given to find the Spanish from. One item has one
// card per direction, so hearing a word and producing it from its meaning are scheduled apart.
enum class Direction { FromMeaning = 0, FromSound = 1 };

// ReviewLog.Source: the drill that gave the verdict. Lesson drills 1–6; the daily review's own
// pages 11–14.
enum class Source {
    WordByWord = 1,     // 逐个记忆 (meaning shown, word typed)
    Spelling = 2,       // 拼写 (meaning shown, word typed)
    Recall = 3,         // 回想记忆 (judged by the learner)
    ListenChoose = 4,   // 听音选词
    Dictation = 5,      // 听写
    SentenceInput = 6,  // 句子输入 (meaning shown, sentence typed)
    DailyRecall = 11,
    DailyListenChoose = 12,
    DailyDictation = 13,
    DailySentence = 14,
};

// A card names its item by what survives a rebuild of the course: the book's file name ("xxx.dat",
// or "u_Data.dat" for the learner's libraries) and the item's Spanish text as the book stores it.
struct CardKey {
    QString book;
    ItemKind kind = ItemKind::Word;
    QString item;
    Direction direction = Direction::FromMeaning;
    bool operator==(const CardKey&) const = default;
};

struct Card {
    qint64 id = 0;
    CardKey key;
    CardMemory memory;
    qint64 added = 0;
};

}  // namespace review
