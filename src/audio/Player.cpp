#include "audio/Player.h"

#include "audio/AudioEngine.h"
#include "audio/AudioStream.h"
#include "audio/Recorder.h"

#include <QFile>
#include <QMetaObject>

namespace {
std::shared_ptr<const Pcm> forPlayback(const Pcm& pcm) {
    if (pcm.isEmpty() || pcm.rate <= 0) return nullptr;
    return std::make_shared<const Pcm>(pcm::convert(pcm, AudioEngine::kRate, 2));
}
}  // namespace

Player::Player(AudioEngine& engine, QObject* parent) : QObject(parent), engine_(engine) {
    connect(&engine_, &AudioEngine::voiceFinished, this, &Player::onVoiceFinished);
}

Player::~Player() {
    for (int slot = 0; slot < kSlots; ++slot) engine_.stopVoice(slot);
}

int Player::status(int slot) const {
    if (!valid(slot) || !slots_[size_t(slot)].sound) return Idle;
    const Slot& s = slots_[size_t(slot)];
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
    slots_[size_t(slot)].sound.reset();
}

bool Player::setSound(int slot, std::shared_ptr<const Pcm> sound) {
    close(slot);
    slots_[size_t(slot)].sound = std::move(sound);
    slots_[size_t(slot)].played = false;
    return slots_[size_t(slot)].sound != nullptr;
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
    const std::optional<Pcm> pcm = decodeMemory(bytes);
    return setSound(slot, pcm ? forPlayback(*pcm) : nullptr);
}

bool Player::loadPcm(int slot, const Pcm& pcm) {
    return valid(slot) && setSound(slot, forPlayback(pcm));
}

bool Player::loadRecording(int slot, const Recorder& recorder) {
    if (!valid(slot)) return false;
    const std::shared_ptr<const Pcm> recording = recorder.recording();
    if (!recording) return setSound(slot, nullptr);
    if (recording->rate == AudioEngine::kRate && recording->channels == 2)
        return setSound(slot, recording);
    return setSound(slot, forPlayback(*recording));
}

void Player::setVolume(int slot, int volume) {
    if (!valid(slot)) return;
    slots_[size_t(slot)].volume = std::clamp(volume, 0, 100);
    if (slots_[size_t(slot)].started) engine_.setVoiceVolume(slot, slots_[size_t(slot)].volume);
}

void Player::setTempo(int slot, double tempo) {
    if (valid(slot)) slots_[size_t(slot)].tempo = std::clamp(tempo, -50.0, 50.0);
}

bool Player::play(int slot) {
    if (!valid(slot) || !slots_[size_t(slot)].sound) return false;
    Slot& s = slots_[size_t(slot)];
    engine_.startVoice(slot, s.sound, s.tempo, s.volume);
    s.started = true;
    s.played = true;
    return true;
}

qint64 Player::durationMs(int slot) const {
    return valid(slot) && slots_[size_t(slot)].sound ? slots_[size_t(slot)].sound->durationMs() : 0;
}

qint64 Player::positionMs(int slot) const {
    return valid(slot) && slots_[size_t(slot)].started ? engine_.voicePositionMs(slot) : 0;
}

void Player::analyseWaveform(int slot, int width) {
    if (!valid(slot)) return;
    Slot& s = slots_[size_t(slot)];
    int columns = 0;
    if (s.sound) {
        columns = width > 0 ? width : int(std::max<qint64>(1, s.sound->durationMs() / 10));
        s.waveform = Waveform::analyse(*s.sound, columns);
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
    if (valid(slot) && slots_[size_t(slot)].started) engine_.finishVoiceNow(slot);
}

void Player::onVoiceFinished(int voice) {
    if (!valid(voice) || !slots_[size_t(voice)].started) return;
    slots_[size_t(voice)].started = false;
    emit finished(voice);
}
