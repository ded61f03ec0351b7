/*
 * Opens PortAudio streams on the default output device and on the input devices of the default
 * host API, and hands each block the stream callbacks receive to the AudioSink or AudioSource
 * given at start. create() initialises PortAudio and builds the table that maps the backend's
 * input numbers to PortAudio device indices. The destructor stops both streams before terminating
 * PortAudio. The input callback counts its calls in an atomic, and inputFailed() compares that
 * count with the last one it saw to notice a stalled stream. Calls into PortAudio run with stderr
 * redirected to /dev/null.
 */
#include "audio/PortAudioBackend.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <portaudio.h>
#include <unistd.h>
#include <cstdio>

namespace {

// How long inputFailed() accepts no new input callbacks before it reports the stream as failed.
constexpr auto kInputSilenceLimit = std::chrono::milliseconds(1000);

// Points fd 2 at /dev/null while PortAudio probes the host APIs (JACK and ALSA print
// diagnostics on a machine without sound).
class QuietStderr {
  public:
    // Flushing first keeps text already buffered from landing in /dev/null; if /dev/null cannot be
    // opened, fd 2 stays as it was.
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    // Flushes what was written while silenced, so that it goes to /dev/null, before the saved
    // descriptor is put back on fd 2.
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    // A copy would let two destructors restore and close the same saved descriptor.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

// ALSA error handler that drops every message.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Builds stream parameters for interleaved float32 samples, taking the device's default high
// latency for the given direction.
PaStreamParameters parameters(int device, int channels, bool input) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    PaStreamParameters p{};
    p.device = device;
    p.channelCount = channels;
    p.sampleFormat = paFloat32;
    p.suggestedLatency = input ? info->defaultHighInputLatency : info->defaultHighOutputLatency;
    p.hostApiSpecificStreamInfo = nullptr;
    return p;
}

}  // namespace

// Functions with PortAudio's callback signature; self is the PortAudioBackend passed as user data
// to Pa_OpenStream, and they run on PortAudio's audio thread.
struct PortAudioBackend::Callbacks {
    static int output(const void*, void* out, unsigned long frames, const PaStreamCallbackTimeInfo*,
                      PaStreamCallbackFlags, void* self) {
        auto* backend = static_cast<PortAudioBackend*>(self);
        // The output stream is opened with two channels, so out holds frames * 2 interleaved
        // floats.
        backend->sink_->render(static_cast<float*>(out), int(frames));
        return paContinue;
    }
    static int input(const void* in, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                     PaStreamCallbackFlags, void* self) {
        auto* backend = static_cast<PortAudioBackend*>(self);
        // Counted even when in is null, so the watchdog sees that the stream still calls back.
        backend->inputCalls_.fetch_add(1, std::memory_order_relaxed);
        if (in)
            backend->source_->capture(static_cast<const float*>(in), int(frames),
                                      backend->inputChannels_);
        return paContinue;
    }
};

std::unique_ptr<PortAudioBackend> PortAudioBackend::create() {
    // Installed before Pa_Initialize so ALSA's probing messages are dropped too.
    snd_lib_error_set_handler(ignoreAlsaError);
    QuietStderr quiet;
    if (Pa_Initialize() != paNoError) return nullptr;
    std::unique_ptr<PortAudioBackend> backend(new PortAudioBackend);
    backend->outputDevice_ = Pa_GetDefaultOutputDevice();
    // Returning here destroys backend, whose destructor calls Pa_Terminate to balance
    // Pa_Initialize.
    if (backend->outputDevice_ == paNoDevice) return nullptr;  // the destructor terminates
    const PaHostApiIndex host = Pa_GetDefaultHostApi();
    // inputIndex_ and inputNames_ grow together, so one input number indexes both.
    for (int i = 0; i < Pa_GetDeviceCount(); ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (!info || info->hostApi != host || info->maxInputChannels <= 0) continue;
        backend->inputIndex_.push_back(i);
        backend->inputNames_.append(QString::fromUtf8(info->name));
    }
    return backend;
}

// Streams are closed first because Pa_Terminate ends the library they belong to.
PortAudioBackend::~PortAudioBackend() {
    stopInput();
    stopOutput();
    QuietStderr quiet;
    Pa_Terminate();
}

bool PortAudioBackend::startOutput(AudioSink* sink) {
    // Refuses a second output stream, or a missing output device.
    if (output_ || outputDevice_ < 0) return false;
    sink_ = sink;
    const PaStreamParameters out = parameters(outputDevice_, 2, false);
    QuietStderr quiet;
    PaStream* stream = nullptr;
    if (Pa_OpenStream(&stream, nullptr, &out, kRate, paFramesPerBufferUnspecified, paClipOff,
                      &Callbacks::output, this) != paNoError)
        return false;
    // A stream that opened but could not start is closed here, and output_ stays null.
    if (Pa_StartStream(stream) != paNoError) {
        Pa_CloseStream(stream);
        return false;
    }
    output_ = stream;
    return true;
}

void PortAudioBackend::stopOutput() {
    if (!output_) return;
    QuietStderr quiet;
    Pa_StopStream(output_);
    Pa_CloseStream(output_);
    output_ = nullptr;
}

bool PortAudioBackend::canOpenInput(int device) const {
    // device is the backend's input number, not a PortAudio index.
    if (device < 0 || device >= int(inputIndex_.size())) return false;
    const int index = inputIndex_[size_t(device)];
    // At most two channels; a mono device gives 1.
    const int channels = std::min(2, Pa_GetDeviceInfo(index)->maxInputChannels);
    const PaStreamParameters in = parameters(index, channels, true);
    QuietStderr quiet;
    // Only asks whether the format would work; no stream is opened.
    return Pa_IsFormatSupported(&in, nullptr, kRate) == paFormatIsSupported;
}

bool PortAudioBackend::startInput(int device, AudioSource* source) {
    // Closes any running input first, so a call with another device switches to it.
    stopInput();
    if (device < 0 || device >= int(inputIndex_.size())) return false;
    const int index = inputIndex_[size_t(device)];
    // inputChannels_ and source_ are set before the stream opens because the input callback reads
    // them as soon as it runs.
    inputChannels_ = std::min(2, Pa_GetDeviceInfo(index)->maxInputChannels);
    source_ = source;
    const PaStreamParameters in = parameters(index, inputChannels_, true);
    QuietStderr quiet;
    PaStream* stream = nullptr;
    if (Pa_OpenStream(&stream, &in, nullptr, kRate, paFramesPerBufferUnspecified, paClipOff,
                      &Callbacks::input, this) != paNoError)
        return false;
    if (Pa_StartStream(stream) != paNoError) {
        Pa_CloseStream(stream);
        return false;
    }
    input_ = stream;
    // The watchdog baseline starts at the current count and time, so a fresh stream gets the full
    // kInputSilenceLimit.
    seenCalls_ = inputCalls_.load();
    lastProgress_ = std::chrono::steady_clock::now();
    return true;
}

void PortAudioBackend::stopInput() {
    if (!input_) return;
    QuietStderr quiet;
    Pa_AbortStream(input_);  // a vanished device may never drain
    Pa_CloseStream(input_);
    input_ = nullptr;
}

// Fails when PortAudio no longer reports the stream as active, or when no input callback arrived
// within kInputSilenceLimit. Each poll that sees new calls moves the baseline: if callbacks stop
// at 0 ms, polls at 500 ms and 1200 ms return false and then true.
bool PortAudioBackend::inputFailed() const {
    if (!input_) return false;
    if (Pa_IsStreamActive(input_) != 1) return true;
    const quint64 calls = inputCalls_.load(std::memory_order_relaxed);
    const auto now = std::chrono::steady_clock::now();
    if (calls != seenCalls_) {
        seenCalls_ = calls;
        lastProgress_ = now;
        return false;
    }
    return now - lastProgress_ > kInputSilenceLimit;
}
