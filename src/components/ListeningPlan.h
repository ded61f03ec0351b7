#pragma once

#include <QString>
#include <vector>

// What a listening file is made of: for every item its voice clips in the order they are
// heard, each followed by a pause; the whole file opens with a one-second pause.
enum class Voice { Spanish, Chinese };

struct ListeningOptions {
    int spanishRepeats = 1;  // 1..99
    int chineseRepeats = 1;  // 1..99
    int pauseSeconds = 2;    // 1..5
    bool speakChinese = true;
    bool chineseFirst = false;
};

namespace listening {

// Spanish first: the Spanish clip spanishRepeats times, then the Chinese clip chineseRepeats
// times when Chinese is spoken. Chinese first: the Chinese clips, then the Spanish ones,
// whatever speakChinese says (choosing that order turns Chinese on).
std::vector<Voice> itemVoices(const ListeningOptions& options);

// The pause files under the program folder: "MuteData\1.MP3" … "MuteData\5.MP3"; any
// length outside 1..4 takes the five-second file.
QString pauseFile(int seconds);
QString leadingPauseFile();

}  // namespace listening
