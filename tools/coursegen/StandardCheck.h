#pragma once

#include "CourseModel.h"
#include "Diagnostics.h"

namespace coursegen {

// Warnings where a clip would say something else than the course teaches (多音字 and Latin
// letters in spoken Chinese, full tones on neutral syllables, ll said [ʎ] by the Spanish voice)
// and where a transcription or tag leaves the course's phonetic standard (ASCII g, [ʎ], nasal
// assimilation, stops after a nasal, voiced s, noun phrases without gender).
void checkStandard(const Course& course, Diagnostics& diagnostics);

// The problems of one IPA transcription ("[ˈme.sa]"), each as a message; empty when it keeps
// the standard.
QStringList phoneticProblems(const QString& ipa);

}  // namespace coursegen
