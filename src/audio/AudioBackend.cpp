/*
 * Picks the sound backend from VOCALO_AUDIO, trimmed and lower-cased: a Null backend with an
 * optional pace, else PortAudio, else a Null backend with no input devices.
 */
#include "audio/AudioBackend.h"

#include "audio/NullBackend.h"
#include "audio/PortAudioBackend.h"

std::unique_ptr<AudioBackend> createAudioBackend() {
    const QString choice = qEnvironmentVariable("VOCALO_AUDIO").trimmed().toLower();
    if (choice == "null" || choice.startsWith("null:")) {
        NullBackend::Options options;
        // mid(5) skips "null:"; a factor that does not parse, or is not positive, keeps the
        // default pace.
        const QString pace = choice.mid(5);
        if (pace == "manual") {
            options.speed = 0;
        } else if (!pace.isEmpty()) {
            bool ok = false;
            const double factor = pace.toDouble(&ok);
            if (ok && factor > 0) options.speed = factor;
        }
        return std::make_unique<NullBackend>(options);
    }
    if (auto device = PortAudioBackend::create()) return device;
    NullBackend::Options silent;
    silent.inputDevices.clear();
    return std::make_unique<NullBackend>(silent);
}
