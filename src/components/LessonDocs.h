#pragma once

#include "components/LessonNames.h"

#include <QStringList>

// The documents a lesson names for its "本课语法": its grammar sections and its culture note, as
// the titles of the grammar viewer's entries, in the order the course gives them (m_Data.dat,
// table TB_LessonDoc). None for a lesson that names none, for the learner's own libraries and
// for a catalogue without the table.
QStringList lessonDocTitles(MenuKind kind, const QString& lesson);
