#pragma once

#include "audio/Pcm.h"

#include <QByteArray>
#include <QString>

// Speech turned into a clip as the course stores its clips: 44.1 kHz stereo MP3 at 128 kbit/s,
// with 80 ms of silence before the speech, so that no player clips the onset or clicks, and
// 150 ms after it, so that no ending is cut off.
namespace speech {

inline constexpr int kClipRate = 44100;
inline constexpr int kClipChannels = 2;
inline constexpr int kClipKbps = 128;
inline constexpr int kClipLeadMs = 80;
inline constexpr int kClipTailMs = 150;

// Learners hear the Spanish a little slower than espeak-ng's normal rate.
inline constexpr int kSpanishClipTempo = -10;
inline constexpr int kChineseClipTempo = 0;

// Speech as it is stored: padded and encoded as a course MP3.
QByteArray encodeSpeech(const Pcm& speech);

// Doubles the sample rate (espeak-ng's 22050 Hz to the clips' 44100 Hz) with a windowed-sinc
// half-band filter. The encoder resamples any rate itself, but at about twice the cost of
// the whole encoding; this exact factor of two is cheap.
Pcm upsampleTwice(const Pcm& in);

// The clip of a shown text without a spoken form, said in this process by the course's voice
// of the language; empty when there is nothing to say or no voice. Slow (tens of
// milliseconds): never on the GUI thread.
QByteArray clipOfShownText(bool chinese, const QString& shown);

}  // namespace speech
