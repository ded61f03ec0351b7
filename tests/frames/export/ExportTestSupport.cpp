/*
 * Builds test sounds and measures decoded ones. toneClip and silence make interleaved float PCM,
 * mp3Of and wavOf wrap it for the databases or a feed, and writePauseFiles lays out the pause MP3s
 * a job reads. toneSegments and peakAround read a decoded result back: each loud stretch with its
 * frequency, or the loudest sample near a frame.
 */
#include "ExportTestSupport.h"

#include "audio/AudioFileWriter.h"
#include "audio/Mp3Frames.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cmath>

Pcm toneClip(double hz, int toneMs, int rate, int channels) {
    Pcm p;
    p.rate = rate;
    p.channels = channels;
    // At 44.1 kHz a 300 ms clip has edge 2646, tone 13230 and fade 220 frames, 18522 frames in
    // all.
    const qint64 edge = qint64(kEdgeMs) * rate / 1000;
    const qint64 tone = qint64(toneMs) * rate / 1000;
    const qint64 fade = rate / 200;  // 5 ms ramps keep the tone itself free of clicks
    for (qint64 i = 0; i < 2 * edge + tone; ++i) {
        float v = 0;
        if (i >= edge && i < edge + tone) {
            const qint64 t = i - edge;
            // The tone rises linearly over its first fade frames and falls over its last, at
            // amplitude 0.5.
            const double ramp = std::min({1.0, double(t) / fade, double(tone - t) / fade});
            v = float(0.5 * ramp * std::sin(2 * M_PI * hz * double(t) / rate));
        }
        for (int c = 0; c < channels; ++c) p.samples.push_back(v);
    }
    return p;
}

Pcm silence(int ms) {
    Pcm p;
    p.rate = 44100;
    p.channels = 2;
    // Silence is always 44.1 kHz stereo: 1000 ms gives 44100 frames, or 88200 samples. The product
    // comes first, so 1 ms rounds down to 44 frames.
    p.samples.assign(size_t(ms) * 441 / 10 * 2, 0.0f);
    return p;
}

QByteArray mp3Of(const Pcm& pcm) {
    return encodeMp3(pcm);
}

QByteArray wavOf(const Pcm& pcm) {
    const QByteArray data = pcm::toInt16(pcm.samples.data(), qint64(pcm.samples.size()));
    QByteArray out("RIFF");
    // Fields go least significant byte first. The 44-byte header holds the data size plus 36 and a
    // 16-byte PCM format chunk; for 22050 Hz mono that chunk has a byte rate of 44100 and a 2-byte
    // block.
    const auto le32 = [&out](quint32 v) {
        for (int shift : {0, 8, 16, 24}) out.append(char(v >> shift));
    };
    const auto le16 = [&out](quint16 v) { out.append(char(v)).append(char(v >> 8)); };
    le32(quint32(36 + data.size()));
    out.append("WAVEfmt ");
    le32(16);
    le16(1);
    le16(quint16(pcm.channels));
    le32(quint32(pcm.rate));
    le32(quint32(pcm.rate * pcm.channels * 2));
    le16(quint16(pcm.channels * 2));
    le16(16);
    out.append("data");
    le32(quint32(data.size()));
    return out + data;
}

void writePauseFiles(const QString& folder) {
    QDir().mkpath(folder + "/MuteData");
    for (int s = 1; s <= 5; ++s) {
        QFile f(folder + QStringLiteral("/MuteData/%1.MP3").arg(s));
        f.open(QIODevice::WriteOnly);
        f.write(mp3Of(silence(s * 1000)));
    }
}

qint64 framesOf(const QByteArray& mp3) {
    // Only a span in the default format is counted; anything else, such as a WAV, gives 0.
    const auto span = mp3frames::sameFormatSpan(mp3, Mp3Format{});
    return span ? span->frames : 0;
}

std::vector<Segment> toneSegments(const Pcm& pcm) {
    // Windows of rate/100 frames (441 at 44.1 kHz) read only the first channel. A window whose RMS
    // passes 0.05 opens a stretch, and the first quiet window closes it.
    const qint64 window = pcm.rate / 100;
    std::vector<Segment> found;
    qint64 start = -1;
    const auto at = [&pcm](qint64 f) { return pcm.samples[size_t(f * pcm.channels)]; };
    const auto close = [&](qint64 end) {
        // The tone starts at the first audible sample before the loud window.
        qint64 first = std::max<qint64>(0, start - window);
        while (first < start && std::abs(at(first)) < 0.01f) ++first;
        Segment s;
        s.startMs = double(first) * 1000 / pcm.rate;
        s.lengthMs = double(end - first) * 1000 / pcm.rate;
        // Sign changes between clearly positive and clearly negative samples, so codec noise
        // near zero counts nothing; the frequency from the first to the last of them.
        int crossings = 0;
        int sign = 0;
        qint64 firstCrossing = -1;
        qint64 lastCrossing = -1;
        for (qint64 f = first; f < end; ++f) {
            const int now = at(f) > 0.1f ? 1 : at(f) < -0.1f ? -1 : 0;
            if (now != 0 && sign != 0 && now != sign) {
                if (firstCrossing < 0)
                    firstCrossing = f;
                else
                    ++crossings;
                lastCrossing = f;
            }
            if (now != 0) sign = now;
        }
        // Each crossing after the first marks half a cycle: 240 of them over 0.3 s give 240 / 2 /
        // 0.3 = 400 Hz. Fewer than two crossings give 0.
        s.hz = lastCrossing > firstCrossing
                   ? crossings / 2.0 / (double(lastCrossing - firstCrossing) / pcm.rate)
                   : 0;
        found.push_back(s);
        start = -1;
    };
    for (qint64 w = 0; (w + 1) * window <= pcm.frames(); ++w) {
        double sum = 0;
        for (qint64 f = w * window; f < (w + 1) * window; ++f) sum += double(at(f)) * at(f);
        const bool loud = std::sqrt(sum / window) > 0.05;
        if (loud && start < 0) start = w * window;
        if (!loud && start >= 0) close(w * window);
    }
    // A stretch still loud at the end closes there; a trailing partial window is never measured.
    if (start >= 0) close(pcm.frames());
    return found;
}

float peakAround(const Pcm& pcm, qint64 frame, qint64 radius) {
    float peak = 0;
    const qint64 from = std::max<qint64>(0, frame - radius);
    // to is clamped and exclusive, so the frame at frame + radius is not included.
    const qint64 to = std::min(pcm.frames(), frame + radius);
    for (qint64 i = from * pcm.channels; i < to * pcm.channels; ++i)
        peak = std::max(peak, std::abs(pcm.samples[size_t(i)]));
    return peak;
}
