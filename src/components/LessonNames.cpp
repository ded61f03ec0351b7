/*
 * Stores a frame's picked lesson in the settings under the slot's section and reads its names
 * back. It also supplies the default lesson of each catalogue. Every key is the prefix joined to a
 * fixed name, so with prefix "c" the keys are cBookIdx, cBookName and so on.
 */
#include "components/LessonNames.h"

#include "core/Settings.h"

void writeLessonKeys(Settings& s, const LessonSlot& slot, const LessonPick& pick) {
    const QString& p = slot.prefix;
    s.writeInteger(slot.section, p + "BookIdx", pick.bookIdx);
    s.writeString(slot.section, p + "BookName", pick.names.book);
    s.writeInteger(slot.section, p + "UnitIdx", pick.unitIdx);
    s.writeString(slot.section, p + "UnitName", pick.names.unit);
    s.writeInteger(slot.section, p + "LessonIdx", pick.lessonIdx);
    s.writeString(slot.section, p + "LessonName", pick.names.lesson);
}

// Only the names are read back, not the indices. Each missing key falls back to its own default,
// independently of the others.
LessonNames readLessonNames(const Settings& s, const LessonSlot& slot, const LessonNames& d) {
    const QString& p = slot.prefix;
    return {s.readString(slot.section, p + "BookName", d.book),
            s.readString(slot.section, p + "UnitName", d.unit),
            s.readString(slot.section, p + "LessonName", d.lesson)};
}

LessonNames defaultWordLesson() {
    return {QStringLiteral("现代西班牙语"), QStringLiteral("现代西班牙语第一册"),
            QStringLiteral("现代西班牙语第一册第01课")};
}

LessonNames defaultSentenceLesson() {
    return {QStringLiteral("西班牙语会话"), QStringLiteral("问候"),
            QStringLiteral("问候-情景会话")};
}
