#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The inputs of a recording device where the sound system really has a choice of them: the
// capture source switch ("Mic", "Line", …) of the ALSA card behind a device named
// "… (hw:N,M)". Other devices (PulseAudio, "default", no sound system) have none; the
// recorder then offers one input named after the device. Input volume stays a software gain
// in the recorder, since ALSA's capture levels differ from card to card.
class CaptureInputs {
  public:
    virtual ~CaptureInputs() = default;

    // The inputs of the device, empty when it has no choice.
    virtual QStringList names(const QString& device) const = 0;
    // The selected input, -1 when unknown.
    virtual int current(const QString& device) const = 0;
    virtual bool select(const QString& device, int input) = 0;

    // The sound system's inputs (ALSA); a device list without any where ALSA is missing.
    static std::unique_ptr<CaptureInputs> system();
};

// The card number in a PortAudio ALSA device name: "HDA Intel PCH: ALC3246 Analog (hw:0,0)"
// gives 0; nothing for names without "(hw:N" such as "default" or "pulse".
std::optional<int> alsaCardOf(const QString& deviceName);
