#include "SoundEffects.h"

#include "audio/AudioFileWriter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace coursegen {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A note placed into a buffer: frequency (optionally gliding to an end frequency), a tone
// colour made of harmonics, and an envelope with a soft attack and an exponential decay
// that reaches silence at the note's end (no click).
struct Note {
    double startMs, lengthMs, hz, endHz = 0, gain = 0.5;
    std::vector<double> harmonics = {1.0};
    double decay = 4.0;  // larger: shorter ring
    double vibratoHz = 0, vibratoDepth = 0;
};

void place(std::vector<float>& out, const Note& n) {
    const int start = int(n.startMs * kRate / 1000);
    const int length = int(n.lengthMs * kRate / 1000);
    if (out.size() < size_t(start + length)) out.resize(size_t(start + length), 0.0f);
    const int attack = std::max(1, kRate * 4 / 1000);
    const int release = std::max(1, std::min(length / 4, kRate * 30 / 1000));
    double phase = 0;
    for (int i = 0; i < length; ++i) {
        const double t = double(i) / length;
        double hz = n.endHz > 0 ? n.hz * std::pow(n.endHz / n.hz, t) : n.hz;
        if (n.vibratoHz > 0)
            hz *= 1.0 + n.vibratoDepth * std::sin(2 * kPi * n.vibratoHz * i / kRate);
        phase += 2 * kPi * hz / kRate;
        double v = 0;
        for (size_t h = 0; h < n.harmonics.size(); ++h)
            v += n.harmonics[h] * std::sin(phase * double(h + 1));
        double env = std::exp(-n.decay * t);
        if (i < attack) env *= double(i) / attack;
        if (i > length - release) env *= double(length - i) / release;
        out[size_t(start + i)] += float(n.gain * env * v);
    }
}

Pcm render(const std::vector<Note>& notes) {
    Pcm pcm;
    pcm.rate = kRate;
    pcm.channels = 1;
    for (const Note& n : notes) place(pcm.samples, n);
    // Normalise to a comfortable level and end with 20 ms of silence.
    const float peak = pcm::peak(pcm);
    if (peak > 0)
        for (float& s : pcm.samples) s *= 0.7f / peak;
    pcm.samples.insert(pcm.samples.end(), size_t(kRate / 50), 0.0f);
    return pcm;
}

const std::vector<double> kBell = {1.0, 0.35, 0.12, 0.05};
const std::vector<double> kReed = {1.0, 0.5, 0.33, 0.25, 0.2, 0.16};
const std::vector<double> kBrass = {1.0, 0.7, 0.5, 0.35, 0.2};

Pcm ok() {  // a bright rising chime
    return render({{0, 110, 1318.5, 0, 0.5, kBell, 3}, {90, 330, 1760.0, 0, 0.6, kBell, 5}});
}
Pcm no() {  // two low falling reed tones
    return render({{0, 170, 233.1, 0, 0.5, kReed, 1.5, 7, 0.01},
                   {170, 240, 174.6, 0, 0.5, kReed, 2.5, 7, 0.01}});
}
Pcm click() {  // a short wooden tick
    return render({{0, 28, 1900, 900, 0.8, {1.0, 0.3}, 9}});
}
Pcm fail() {  // a soft downward slide
    return render({{0, 320, 620, 290, 0.6, {1.0, 0.0, 0.11, 0.0, 0.04}, 2.5}});
}
Pcm wrong() {  // three buzzer pulses: time is up
    std::vector<Note> notes;
    for (int i = 0; i < 3; ++i) notes.push_back({i * 240.0, 180, 146.8, 0, 0.5, kReed, 0.6});
    return render(notes);
}
Pcm pass() {  // a rising major arpeggio
    const double hz[] = {523.3, 659.3, 784.0, 1046.5};
    std::vector<Note> notes;
    for (int i = 0; i < 4; ++i)
        notes.push_back({i * 110.0, i == 3 ? 450.0 : 160.0, hz[i], 0, 0.45, kBell, 3});
    return render(notes);
}
Pcm win() {  // a short fanfare ending on a held chord
    const double lead[] = {392.0, 523.3, 659.3, 784.0};
    std::vector<Note> notes;
    for (int i = 0; i < 4; ++i) notes.push_back({i * 130.0, 150, lead[i], 0, 0.4, kBrass, 1.5});
    for (double hz : {523.3, 659.3, 784.0, 1046.5})
        notes.push_back({540, 950, hz, 0, 0.25, kBrass, 2.2, 5.5, 0.004});
    return render(notes);
}

struct Effect {
    const char* name;
    std::function<Pcm()> make;
};

const std::vector<Effect>& effects() {
    static const std::vector<Effect> list = {
        {"ok.wav", ok},       {"no.wav", no},     {"click.wav", click}, {"fail.wav", fail},
        {"WRONG.wav", wrong}, {"pass.wav", pass}, {"Win.wav", win}};
    return list;
}

}  // namespace

const QStringList& soundEffectNames() {
    static const QStringList names = [] {
        QStringList out;
        for (const Effect& e : effects()) out << QLatin1String(e.name);
        return out;
    }();
    return names;
}

Pcm soundEffect(const QString& name) {
    for (const Effect& e : effects())
        if (name == QLatin1String(e.name)) return e.make();
    return {};
}

QByteArray silenceMp3(int seconds) {
    Pcm pcm;
    pcm.rate = 44100;
    pcm.channels = 2;
    pcm.samples.assign(size_t(44100) * 2 * size_t(seconds), 0.0f);
    return encodeMp3(pcm, 128, 44100, 2);
}

}  // namespace coursegen
