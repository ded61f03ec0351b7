/*
 * Keeps four slots of decoded sound and turns calls on them into engine voice calls, with voice
 * number equal to slot number. A load decodes a first block on the calling thread and hands the
 * decoder to the engine for the rest; setSound() always closes the old sound first. A waveform
 * request made while a clip is still arriving is stored and runs when the engine's clipsDecoded
 * signal comes. The started flag marks a running voice; onVoiceFinished() clears it and emits
 * finished once.
 */
#include "audio/Player.h"

#include "audio/AudioEngine.h"
#include "audio/Recorder.h"

#include <QFile>
#include <QMetaObject>

namespace {
// Decoded at load, before the worker takes over: enough for the first buffers at any tempo.
constexpr qint64 kFirstBlockFrames = 8192;

std::shared_ptr<DecodedClip> forPlayback(const Pcm& pcm) {
    // An empty sound or one without a rate yields null, which leaves the slot idle.
    if (pcm.isEmpty() || pcm.rate <= 0) return nullptr;
    // Converted to the engine's rate and to stereo, the form every slot holds.
    return DecodedClip::of(std::make_shared<const Pcm>(pcm::convert(pcm, AudioEngine::kRate, 2)));
}
}  // namespace

Player::Player(AudioEngine& engine, QObject* parent) : QObject(parent), engine_(engine) {
    connect(&engine_, &AudioEngine::voiceFinished, this, &Player::onVoiceFinished);
    connect(&engine_, &AudioEngine::clipsDecoded, this, [this] {
        // Any clip finishing its decoding rechecks every slot for a stored waveform request.
        for (int slot = 0; slot < kSlots; ++slot) analyseIfDecoded(slot);
    });
}

Player::~Player() {
    for (int slot = 0; slot < kSlots; ++slot) close(slot);
}

int Player::status(int slot) const {
    if (!valid(slot) || !slots_[size_t(slot)].sound) return Idle;
    const Slot& s = slots_[size_t(slot)];
    // started alone is not enough: the voice may have ended before onVoiceFinished() has run.
    if (s.started && engine_.isVoicePlaying(slot)) return Playing;
    // A clip that finished or was stopped leaves the slot idle; a fresh load is ready.
    return s.played ? Idle : Ready;
}

void Player::stop(int slot) {
    if (!valid(slot)) return;
    engine_.stopVoice(slot);
    slots_[size_t(slot)].started = false;
}

void Player::close(int slot) {
    if (!valid(slot)) return;
    stop(slot);
    Slot& s = slots_[size_t(slot)];
    // Other holders of the shared clip, such as the decode worker, may keep it alive after the
    // reset, so its decoding is cancelled explicitly.
    if (s.sound) s.sound->cancel();  // its decoder stops at the next block
    s.sound.reset();
    // With the sound gone, a stored waveform request runs now as for an empty slot (0 columns), so
    // a waiting caller still gets analysisStopped.
    analyseIfDecoded(slot);
}

bool Player::setSound(int slot, std::shared_ptr<DecodedClip> sound) {
    close(slot);
    Slot& s = slots_[size_t(slot)];
    s.sound = std::move(sound);
    s.played = false;
    // A null sound returns false and leaves the slot idle, with played cleared.
    return s.sound != nullptr;
}

bool Player::loadFile(int slot, const QString& path) {
    if (!valid(slot)) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return setSound(slot, nullptr);
    const QByteArray bytes = file.readAll();
    file.close();  // released before decoding: the caller may rewrite it at once
    return loadMemory(slot, bytes);
}

bool Player::loadMemory(int slot, const QByteArray& bytes) {
    if (!valid(slot)) return false;
    std::unique_ptr<ClipDecoder> decoder = ClipDecoder::open(bytes);
    if (!decoder) return setSound(slot, nullptr);
    // Only the first block is decoded here; a file found unusable by then leaves the slot idle.
    decoder->step(kFirstBlockFrames);
    if (decoder->unusable()) return setSound(slot, nullptr);
    std::shared_ptr<DecodedClip> clip = decoder->clip();
    // The decoder goes to the engine only when the clip is still incomplete; the slot and the
    // decoder then share the clip.
    if (!clip->complete()) engine_.decodeRest(std::move(decoder));
    return setSound(slot, std::move(clip));
}

bool Player::loadPcm(int slot, const Pcm& pcm) {
    return valid(slot) && setSound(slot, forPlayback(pcm));
}

bool Player::loadRecording(int slot, const Recorder& recorder) {
    if (!valid(slot)) return false;
    const std::shared_ptr<const Pcm> recording = recorder.recording();
    if (!recording) return setSound(slot, nullptr);
    // A recording already at the engine's rate and in stereo is used without conversion.
    if (recording->rate == AudioEngine::kRate && recording->channels == 2)
        return setSound(slot, DecodedClip::of(recording));
    return setSound(slot, forPlayback(*recording));
}

void Player::setVolume(int slot, int volume) {
    if (!valid(slot)) return;
    slots_[size_t(slot)].volume = std::clamp(volume, 0, 100);
    // While the voice runs, the change applies at once; otherwise it applies at the next play().
    if (slots_[size_t(slot)].started) engine_.setVoiceVolume(slot, slots_[size_t(slot)].volume);
}

void Player::setTempo(int slot, double tempo) {
    // Only stored; play() passes it to the engine, so a running voice keeps its tempo.
    if (valid(slot)) slots_[size_t(slot)].tempo = std::clamp(tempo, -50.0, 50.0);
}

bool Player::play(int slot) {
    if (!valid(slot) || !slots_[size_t(slot)].sound) return false;
    Slot& s = slots_[size_t(slot)];
    engine_.startVoice(slot, s.sound, s.tempo, s.volume);
    s.started = true;
    // played makes status() report Idle rather than Ready once this run ends.
    s.played = true;
    return true;
}

qint64 Player::durationMs(int slot) const {
    if (!valid(slot) || !slots_[size_t(slot)].sound) return 0;
    engine_.settleDecoding();
    // At 44100 Hz, 66150 expected frames give 1500 ms.
    return slots_[size_t(slot)].sound->expectedFrames() * 1000 / AudioEngine::kRate;
}

qint64 Player::positionMs(int slot) const {
    return valid(slot) && slots_[size_t(slot)].started ? engine_.voicePositionMs(slot) : 0;
}

void Player::analyseWaveform(int slot, int width) {
    if (!valid(slot)) return;
    engine_.settleDecoding();
    // The width is stored first; analyseIfDecoded() runs it now if the clip is whole, else it
    // waits for clipsDecoded, and a second request before then replaces the width.
    slots_[size_t(slot)].analysisWanted = width;
    analyseIfDecoded(slot);
}

void Player::analyseIfDecoded(int slot) {
    Slot& s = slots_[size_t(slot)];
    // An empty slot is analysed at once; only a sound still decoding waits.
    if (!s.analysisWanted || (s.sound && !s.sound->complete())) return;
    const int width = *s.analysisWanted;
    // Cleared before the analysis so each request runs exactly once.
    s.analysisWanted.reset();
    analyseNow(slot, width);
}

void Player::analyseNow(int slot, int width) {
    Slot& s = slots_[size_t(slot)];
    int columns = 0;
    if (s.sound) {
        const Pcm pcm = s.sound->toPcm();
        // Width 0 or less gives one column per 10 ms, at least one: a 2.5 s sound gives 250
        // columns.
        columns = width > 0 ? width : int(std::max<qint64>(1, pcm.durationMs() / 10));
        s.waveform = Waveform::analyse(pcm, columns);
    } else {
        s.waveform = Waveform();
    }
    // Reported later, as a component would, so a handler never runs inside this call.
    QMetaObject::invokeMethod(
        this, [this, slot, columns] { emit analysisStopped(slot, columns); }, Qt::QueuedConnection);
}

void Player::setWaveformColors(int slot, const QColor& background, const QColor& line) {
    if (!valid(slot)) return;
    slots_[size_t(slot)].background = background;
    slots_[size_t(slot)].line = line;
}

QImage Player::waveformPicture(int slot, int width, int height) const {
    if (!valid(slot)) return {};
    const Slot& s = slots_[size_t(slot)];
    return s.waveform.picture(width, height, s.background, s.line);
}

QImage Player::waveformPicture(int slot, int width, int height, const QColor& background,
                               const QColor& line) const {
    return valid(slot) ? slots_[size_t(slot)].waveform.picture(width, height, background, line)
                       : QImage();
}

void Player::finishNow(int slot) {
    // A slot that was never started, or whose finish was already reported, is left alone.
    if (valid(slot) && slots_[size_t(slot)].started) engine_.finishVoiceNow(slot);
}

void Player::onVoiceFinished(int voice) {
    // stop() clears started, so a finish from a stopped voice raises nothing, and a second finish
    // for the same run is ignored.
    if (!valid(voice) || !slots_[size_t(voice)].started) return;
    slots_[size_t(voice)].started = false;
    emit finished(voice);
}
