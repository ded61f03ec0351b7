/*
 * Wraps espeak-ng's synchronous synthesis behind one mutex that guards every global here. The
 * engine is set up on the first call that needs it, with collect registered as its sample
 * callback. synthesize points g_target at a local buffer for the length of one synthesis, so
 * collect appends the engine's 16-bit blocks there. It then clears the pointer and turns the
 * samples into float PCM. g_target is only non-null while a synthesize call holds g_mutex.
 */
#include "audio/Speech.h"

#include <espeak-ng/espeak_ng.h>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace speech {
namespace {

std::mutex g_mutex;
bool g_tried = false;
bool g_ready = false;
int g_rate = 0;
std::vector<short>* g_target = nullptr;  // the buffer of the synthesis running now

// Called by espeak-ng while it synthesises; a null block, a zero count or a call outside
// synthesize adds nothing. Returning 0 lets synthesis go on.
int collect(short* wav, int count, espeak_EVENT*) {
    if (wav && count > 0 && g_target) g_target->insert(g_target->end(), wav, wav + count);
    return 0;
}

// Under g_mutex.
bool initialise() {
    // Only the first call tries; a failure is remembered, so later calls return false at once
    // without retrying.
    if (g_tried) return g_ready;
    g_tried = true;
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    if (espeak_ng_Initialize(&context) != ENS_OK) {
        espeak_ng_ClearErrorContext(&context);
        return false;
    }
    if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) return false;
    espeak_SetSynthCallback(collect);
    g_rate = espeak_ng_GetSampleRate();
    // A non-positive sample rate counts as failure.
    g_ready = g_rate > 0;
    return g_ready;
}

}  // namespace

int rateForTempo(int tempo) {
    // Example: tempo -10 gives 175 × 0.9 = 157.5, rounded to 158; tempo 80 is clamped to 50,
    // giving 262.5, rounded to 263.
    const double wpm = espeakRATE_NORMAL * (1.0 + std::clamp(tempo, -50, 50) / 100.0);
    return std::clamp(int(std::lround(wpm)), espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
}

bool isAvailable() {
    std::lock_guard lock(g_mutex);
    return initialise();
}

std::optional<Pcm> synthesize(const QString& text, const QString& voice, int tempo) {
    const QByteArray utf8 = text.trimmed().toUtf8();
    if (utf8.isEmpty()) return std::nullopt;
    std::lock_guard lock(g_mutex);
    if (!initialise()) return std::nullopt;
    // The voice and rate stay in espeak-ng's global state, so both are set on every call.
    if (espeak_ng_SetVoiceByName(voice.toUtf8().constData()) != ENS_OK) return std::nullopt;
    espeak_ng_SetParameter(espeakRATE, rateForTempo(tempo), 0);
    std::vector<short> samples;
    // samples is local, so g_target must be reset before any return.
    g_target = &samples;
    // The length includes the terminating NUL.
    const espeak_ng_STATUS status =
        espeak_ng_Synthesize(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                             espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
    // Waits until every block has reached collect.
    espeak_ng_Synchronize();
    g_target = nullptr;
    if (status != ENS_OK || samples.empty()) return std::nullopt;
    Pcm pcm;
    pcm.rate = g_rate;
    pcm.channels = 1;
    pcm.samples.resize(samples.size());
    // Dividing by 32768 maps -32768..32767 onto -1..just under 1.
    std::transform(samples.begin(), samples.end(), pcm.samples.begin(),
                   [](short s) { return float(s) / 32768.0f; });
    return pcm;
}

}  // namespace speech
