/*
 * Turns a shown text into a stored course clip. clipOfShownText picks what to say with
 * shownTextToSay, has the language's voice say it at that language's tempo, and passes the PCM to
 * encodeSpeech. encodeSpeech pads the sound with silence and doubles the rate with upsampleTwice
 * when that lands exactly on kClipRate, then encodes MP3. An empty result means there was nothing
 * to say or no voice.
 */
#include "audio/SpeechClip.h"

#include "audio/AudioFileWriter.h"
#include "audio/Speech.h"
#include "audio/SpokenText.h"

#include <array>
#include <cmath>

namespace speech {

Pcm upsampleTwice(const Pcm& in) {
    // Odd output samples lie half-way between input samples: taps sinc(k + 1/2) under a
    // Blackman window, normalised to unit gain. Even output samples are the input samples.
    constexpr int kHalf = 16;
    // Built once, on the first call. Each tap serves a symmetric pair of inputs, hence 2 × tap in
    // the sum.
    static const std::array<float, kHalf> taps = [] {
        std::array<float, kHalf> t{};
        double sum = 0;
        for (int k = 0; k < kHalf; ++k) {
            // x is the distance from the new half-way sample to input n-k or n+1+k. The window
            // falls to 0.42 - 0.5 + 0.08 = 0 at x = kHalf.
            const double x = k + 0.5, pi = 3.14159265358979323846;
            const double window =
                0.42 + 0.5 * std::cos(pi * x / kHalf) + 0.08 * std::cos(2 * pi * x / kHalf);
            t[size_t(k)] = float(std::sin(pi * x) / (pi * x) * window);
            sum += 2 * t[size_t(k)];
        }
        // Normalising to the sum makes a constant input give the same constant at odd outputs.
        for (float& v : t) v = float(v / sum);
        return t;
    }();
    Pcm out;
    out.rate = in.rate * 2;
    out.channels = in.channels;
    const qint64 frames = in.frames();
    const int ch = in.channels;
    out.samples.resize(size_t(frames * 2 * ch));
    // Frames outside the input read as zero, which is why encodeSpeech pads with silence first.
    auto at = [&](qint64 frame, int c) {
        return frame < 0 || frame >= frames ? 0.0f : in.samples[size_t(frame * ch + c)];
    };
    for (qint64 n = 0; n < frames; ++n) {
        for (int c = 0; c < ch; ++c) {
            float odd = 0;
            for (int k = 0; k < kHalf; ++k)
                odd += taps[size_t(k)] * (at(n - k, c) + at(n + 1 + k, c));
            out.samples[size_t((2 * n) * ch + c)] = in.samples[size_t(n * ch + c)];
            out.samples[size_t((2 * n + 1) * ch + c)] = odd;
        }
    }
    return out;
}

QByteArray encodeSpeech(const Pcm& speech) {
    // Padded before upsampling, so that the filter's edges fall in silence.
    Pcm padded = speech;
    auto silence = [&](int ms) {
        // Samples for ms of silence: frames times channels, truncated. Example: 22050 Hz mono
        // gives 1764 samples for 80 ms and 3307 for 150 ms.
        return size_t(qint64(speech.rate) * ms / 1000 * speech.channels);
    };
    padded.samples.insert(padded.samples.begin(), silence(kClipLeadMs), 0.0f);
    padded.samples.insert(padded.samples.end(), silence(kClipTailMs), 0.0f);
    // Only a rate of exactly half kClipRate is upsampled here; any other rate goes to encodeMp3 as
    // it is.
    if (padded.rate * 2 == kClipRate) padded = upsampleTwice(padded);
    return encodeMp3(padded, kClipKbps, kClipRate, kClipChannels);
}

QByteArray clipOfShownText(bool chinese, const QString& shown) {
    const QString said = shownTextToSay(chinese, shown);
    if (said.trimmed().isEmpty()) return {};
    const std::optional<Pcm> pcm =
        synthesize(said, QLatin1String(chinese ? kChineseVoice : kSpanishVoice),
                   chinese ? kChineseClipTempo : kSpanishClipTempo);
    // A failed or empty synthesis gives an empty clip, the same as having nothing to say.
    if (!pcm || pcm->isEmpty()) return {};
    return encodeSpeech(*pcm);
}

}  // namespace speech
