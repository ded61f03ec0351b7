#pragma once

#include "review/Fsrs.h"

class Settings;

// The daily review's settings, section "Review" of Config.ini.
namespace review {

// "Retention": desired retention 0.70–0.97 (default 0.90), kept in range.
FsrsParams paramsFrom(const Settings& settings);
// "NewPerDay": new cards a day (default 20).
int newPerDay(const Settings& settings);
// "SoundDrill": how a word is asked by ear: 0 listen-and-choose and dictation in turn, 1 always
// listen-and-choose, 2 always dictation.
int soundDrill(const Settings& settings);

}  // namespace review
