#pragma once

#include "audio/AudioEngine.h"
#include "audio/NullBackend.h"
#include "audio/Pcm.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// A sine of the given length, frequency and amplitude (all channels alike).
Pcm tone(int ms, double hz, int rate = 44100, int channels = 2, float amplitude = 0.5f);
// Silence followed by a tone, for pictures with a quiet and a loud half.
Pcm silenceThenTone(int silenceMs, int toneMs, double hz);

// Encoded forms of a sound: MP3 through our encoder, WAV and OGG through libsndfile.
QByteArray mp3Of(const Pcm& pcm);
QByteArray wavOf(const Pcm& pcm);
QByteArray oggOf(const Pcm& pcm);

// The strongest frequency of a stretch of mono or stereo samples (FFT peak).
double dominantHz(const std::vector<float>& mono, int rate);
double dominantHz(const Pcm& pcm);

// An engine on a Null backend that moves only when stepped.
struct ManualEngine {
    explicit ManualEngine(QStringList inputDevices = {QStringLiteral("Null Input")});
    NullBackend* null;
    AudioEngine engine;

    // Steps 10 ms at a time until done() holds; returns the ms stepped, or -1 after limitMs.
    int stepUntil(const std::function<bool()>& done, int limitMs = 20000);
};

// Delivers queued events (finalisation and analysis reports).
void processEvents();
