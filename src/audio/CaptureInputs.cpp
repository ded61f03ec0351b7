/*
 * Maps a PortAudio ALSA device name to its card number, then lists, reads and sets that card's
 * enumerated capture source through its mixer. Each call opens a fresh CardMixer on the card and
 * looks up the first active enumerated capture element. The mixer closes when the call returns, so
 * no mixer state is kept between calls.
 */
#include "audio/CaptureInputs.h"

#include <alsa/asoundlib.h>
#include <QRegularExpression>

std::optional<int> alsaCardOf(const QString& deviceName) {
    // Matches "(hw:N)" or "(hw:N,M)" at the end of the name, with one or two digits for N: "…
    // (hw:1,0)" gives 1.
    static const QRegularExpression hw(QStringLiteral("\\(hw:(\\d{1,2})(?:,\\d+)?\\)\\s*$"));
    const QRegularExpressionMatch m = hw.match(deviceName);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toInt();
}

namespace {

// One card's mixer, open while the object lives.
class CardMixer {
  public:
    explicit CardMixer(int card) {
        const QByteArray name = "hw:" + QByteArray::number(card);
        if (snd_mixer_open(&mixer_, 0) < 0) {
            mixer_ = nullptr;
            return;
        }
        // All three steps are needed before elements can be enumerated; any failure closes the
        // mixer and leaves it null, so sourceSwitch() finds nothing.
        if (snd_mixer_attach(mixer_, name.constData()) < 0 ||
            snd_mixer_selem_register(mixer_, nullptr, nullptr) < 0 || snd_mixer_load(mixer_) < 0) {
            snd_mixer_close(mixer_);
            mixer_ = nullptr;
        }
    }
    ~CardMixer() {
        if (mixer_) snd_mixer_close(mixer_);
    }
    CardMixer(const CardMixer&) = delete;
    CardMixer& operator=(const CardMixer&) = delete;

    // The first enumerated capture element: the card's source switch.
    snd_mixer_elem_t* sourceSwitch() const {
        if (!mixer_) return nullptr;
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer_); e; e = snd_mixer_elem_next(e))
            if (snd_mixer_selem_is_active(e) && snd_mixer_selem_is_enum_capture(e)) return e;
        return nullptr;
    }

  private:
    snd_mixer_t* mixer_ = nullptr;
};

class AlsaInputs final : public CaptureInputs {
  public:
    QStringList names(const QString& device) const override {
        QStringList out;
        const std::optional<int> card = alsaCardOf(device);
        if (!card) return out;
        CardMixer mixer(*card);
        snd_mixer_elem_t* e = mixer.sourceSwitch();
        if (!e) return out;
        const int count = snd_mixer_selem_get_enum_items(e);
        for (int i = 0; i < count; ++i) {
            // The buffer is zeroed and one byte is held back from the call, so the name stays
            // zero-terminated.
            char name[64] = {};
            // One unreadable item name gives an empty list rather than a partial one.
            if (snd_mixer_selem_get_enum_item_name(e, unsigned(i), sizeof name - 1, name) < 0)
                return {};
            out << QString::fromLocal8Bit(name);
        }
        return out;
    }

    int current(const QString& device) const override {
        const std::optional<int> card = alsaCardOf(device);
        if (!card) return -1;
        CardMixer mixer(*card);
        snd_mixer_elem_t* e = mixer.sourceSwitch();
        unsigned int item = 0;
        // The front-left channel's item is taken as the switch's selection.
        if (!e || snd_mixer_selem_get_enum_item(e, SND_MIXER_SCHN_FRONT_LEFT, &item) < 0) return -1;
        return int(item);
    }

    bool select(const QString& device, int input) override {
        const std::optional<int> card = alsaCardOf(device);
        if (!card || input < 0) return false;
        CardMixer mixer(*card);
        snd_mixer_elem_t* e = mixer.sourceSwitch();
        if (!e || input >= snd_mixer_selem_get_enum_items(e)) return false;
        // A stereo switch has an item per channel; both sides take the same source.
        bool any = false;
        for (auto channel : {SND_MIXER_SCHN_FRONT_LEFT, SND_MIXER_SCHN_FRONT_RIGHT})
            any = snd_mixer_selem_set_enum_item(e, channel, unsigned(input)) >= 0 || any;
        return any;
    }
};

}  // namespace

std::unique_ptr<CaptureInputs> CaptureInputs::system() {
    return std::make_unique<AlsaInputs>();
}
