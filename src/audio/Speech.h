#pragma once

#include "audio/Pcm.h"

#include <QString>
#include <optional>

// Speech synthesis with espeak-ng, in-process. Used for reading aloud in the program and by
// the course builder to make every clip: Spanish with kSpanishVoice, Chinese with
// kChineseVoice (the plain "cmn" voice reads characters badly). Thread-safe: calls are
// serialised, espeak-ng keeps global state.
namespace speech {

inline constexpr const char* kSpanishVoice = "es";
inline constexpr const char* kChineseVoice = "cmn-latn-pinyin";

// Speaking rate in words per minute for a tempo of -50..+50 (the reading-speed slider):
// the normal 175 scaled by 1 + tempo/100, kept within espeak-ng's 80..450.
int rateForTempo(int tempo);

// Mono 16-bit speech at espeak-ng's rate (22050 Hz) as float PCM; nullopt when the engine
// or the voice is missing or the text has nothing to say. Text between [[ and ]] is said as
// espeak-ng phonemes (the course's spoken forms use it where the voice misreads a word).
std::optional<Pcm> synthesize(const QString& text, const QString& voice, int tempo = 0);

// True when espeak-ng and its data could be initialised.
bool isAvailable();

}  // namespace speech
