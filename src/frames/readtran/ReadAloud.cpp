#include "frames/readtran/ReadAloud.h"

#include "audio/Player.h"
#include "audio/Speech.h"
#include "frames/readtran/ReadTranText.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {
constexpr int kSlot = 3;
}

ReadAloud::ReadAloud(Player& player, QObject* parent) : QObject(parent), player_(player) {}

ReadAloud::~ReadAloud() {
    // The synthesis works on copies; waiting keeps espeak-ng quiet before the program goes on.
    if (pending_.isValid()) pending_.waitForFinished();
}

bool ReadAloud::start(const QString& text, const QString& voice, int tempo, bool keepSound) {
    stop();
    sentences_ = ReadTranText::sentences(text);
    next_ = 0;
    voice_ = voice;
    tempo_ = tempo;
    keep_ = keepSound;
    spoken_ = Pcm{};
    reading_ = true;
    prepare();
    if (!playNext()) {
        reading_ = false;
        return false;
    }
    return true;
}

void ReadAloud::stop() {
    reading_ = false;
    sentences_.clear();
    next_ = 0;
    pending_ = {};  // a synthesis still running finishes unseen
    spoken_ = Pcm{};
    player_.stop(kSlot);
    player_.close(kSlot);
}

bool ReadAloud::clipDone() {
    if (!reading_) return true;
    if (playNext()) return false;
    reading_ = false;
    return true;
}

void ReadAloud::prepare() {
    if (next_ >= sentences_.size()) {
        pending_ = {};
        return;
    }
    pending_ = QtConcurrent::run(speech::synthesize, sentences_.at(next_), voice_, tempo_);
    ++next_;
}

std::optional<Pcm> ReadAloud::takeNext() {
    if (!pending_.isValid()) return std::nullopt;
    std::optional<Pcm> pcm = pending_.result();
    pending_ = {};
    return pcm;
}

bool ReadAloud::playNext() {
    for (;;) {
        const bool more = pending_.isValid();
        if (!more) return false;
        std::optional<Pcm> pcm = takeNext();
        prepare();
        // A sentence of only signs says nothing: go on with the next one.
        if (!pcm || pcm->isEmpty()) continue;
        if (keep_) {
            if (spoken_.isEmpty()) {
                spoken_.rate = pcm->rate;
                spoken_.channels = pcm->channels;
            } else {
                // A breath between sentences, as a listener expects it in the MP3 too.
                spoken_.samples.resize(spoken_.samples.size() + size_t(spoken_.rate) *
                                                                    spoken_.channels *
                                                                    kSentencePauseMs / 1000,
                                       0.0f);
            }
            spoken_.samples.insert(spoken_.samples.end(), pcm->samples.begin(), pcm->samples.end());
        }
        player_.stop(kSlot);
        if (!player_.loadPcm(kSlot, *pcm)) continue;
        player_.setTempo(kSlot, 0);  // the speed is in the speech rate already
        player_.play(kSlot);
        return true;
    }
}
