/*
 * Turns the listening options into each item's sequence of voices and picks a pause file by its
 * length.
 */
#include "components/ListeningPlan.h"

#include <algorithm>

namespace listening {

std::vector<Voice> itemVoices(const ListeningOptions& o) {
    std::vector<Voice> voices;
    const auto add = [&voices](Voice v, int times) {
        // A negative count adds nothing. For example, spanishRepeats 2 and chineseRepeats 1 with
        // Spanish first and Chinese on give Spanish, Spanish, Chinese.
        voices.insert(voices.end(), size_t(std::max(times, 0)), v);
    };
    if (o.chineseFirst) {
        add(Voice::Chinese, o.chineseRepeats);
        add(Voice::Spanish, o.spanishRepeats);
    } else {
        add(Voice::Spanish, o.spanishRepeats);
        if (o.speakChinese) add(Voice::Chinese, o.chineseRepeats);
    }
    return voices;
}

QString pauseFile(int seconds) {
    // 0, -1 and 7 all take the five-second file, the same as 5 does.
    const int n = seconds >= 1 && seconds <= 4 ? seconds : 5;
    return QStringLiteral("MuteData\\%1.MP3").arg(n);
}

QString leadingPauseFile() {
    return pauseFile(1);
}

}  // namespace listening
