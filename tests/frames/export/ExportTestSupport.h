#pragma once

#include "audio/Pcm.h"
#include "components/ListeningJob.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

// Clips whose tone is easy to find again in a decoded output: silence, a steady tone of a
// known frequency, silence.
constexpr int kEdgeMs = 60;
Pcm toneClip(double hz, int toneMs, int rate = 44100, int channels = 2);
Pcm silence(int ms);
QByteArray mp3Of(const Pcm& pcm);
QByteArray wavOf(const Pcm& pcm);  // 16-bit RIFF WAVE

// MuteData/1.MP3 … 5.MP3 of that many seconds under folder.
void writePauseFiles(const QString& folder);
// The decoder's own delay: mpg123 drops these first samples of a stream.
constexpr qint64 kDecoderDelay = 529;
// Audio frames of an MP3 in the 128 kbit/s, 44.1 kHz stereo format (0 for other content).
qint64 framesOf(const QByteArray& mp3);

// The loud stretches of a decoded sound (10 ms windows), with their frequency.
struct Segment {
    double startMs = 0;
    double lengthMs = 0;
    double hz = 0;
};
std::vector<Segment> toneSegments(const Pcm& pcm);
// The largest sample within ±radius frames of a frame position.
float peakAround(const Pcm& pcm, qint64 frame, qint64 radius);

// Clips held in memory, handed out on the calling thread.
class MapFeed : public ClipFeed {
  public:
    std::map<std::pair<int, Voice>, QByteArray> clips;
    std::optional<QByteArray> clip(int item, Voice voice) override {
        const auto it = clips.find({item, voice});
        return it == clips.end() ? QByteArray() : it->second;
    }
};
