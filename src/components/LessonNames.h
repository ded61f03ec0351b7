#pragma once

#include <QString>

// Which catalogue a lesson comes from.
enum class MenuKind { Word, Sentence };

struct LessonNames {
    QString book;
    QString unit;
    QString lesson;
    bool operator==(const LessonNames&) const = default;
};

// A lesson picked from a menu: the names and each item's position in its parent menu (from 0).
struct LessonPick {
    LessonNames names;
    int bookIdx = 0;
    int unitIdx = 0;
    int lessonIdx = 0;
};

// Where a frame keeps its lesson of one kind: its section and the key prefix ("", "c" or "j").
struct LessonSlot {
    QString section;
    QString prefix;
};

class Settings;
// Writes BookIdx, BookName, UnitIdx, UnitName, LessonIdx, LessonName (with the prefix), in order.
void writeLessonKeys(Settings& settings, const LessonSlot& slot, const LessonPick& pick);
// Reads the names of a slot with the given defaults.
LessonNames readLessonNames(const Settings& settings, const LessonSlot& slot,
                            const LessonNames& defaults);

// The defaults of the word frames and of the sentence frame and games.
LessonNames defaultWordLesson();
LessonNames defaultSentenceLesson();
