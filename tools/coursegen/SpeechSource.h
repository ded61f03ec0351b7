#pragma once

#include "audio/Pcm.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace coursegen {

// The course's voices: one Spanish and one Chinese voice for everything, and a second of each
// (a female variant) for the other speaker of a dialogue.
enum class Voice { Spanish, Chinese, SpanishSecond, ChineseSecond };
inline constexpr Voice kVoices[] = {Voice::Spanish, Voice::Chinese, Voice::SpanishSecond,
                                    Voice::ChineseSecond};
inline constexpr int kVoiceCount = 4;

inline bool isChinese(Voice voice) {
    return voice == Voice::Chinese || voice == Voice::ChineseSecond;
}

// Where synthesized clips come from. The identity names the engine, its version and its
// settings: it is part of every cache key, so a change of voice makes new clips.
class SpeechSource {
  public:
    virtual ~SpeechSource() = default;
    virtual QByteArray identity(Voice voice) const = 0;
    // Safe to call from several threads at once; nullopt when nothing can be said.
    virtual std::optional<Pcm> synthesize(Voice voice, const QString& text) = 0;
};

// espeak-ng through the audio layer: Spanish "es", Mandarin "cmn-latn-pinyin".
//
// espeak-ng carries state from one utterance to the next inside a process, so the same text
// comes out a little different depending on what was said before. Clips are therefore said
// by throw-away processes: a few small server processes per voice are forked at first use;
// each initialises the engine, says one fixed word to load its voice, then forks a fresh
// child for every clip. Every child starts from the same state, so the same text always gives
// the same samples, and clips are said in parallel.
class EspeakSpeech : public SpeechSource {
  public:
    // serversPerVoice: how many clips of one voice can be said at once.
    explicit EspeakSpeech(int serversPerVoice = 2);
    ~EspeakSpeech() override;  // ends the servers
    EspeakSpeech(const EspeakSpeech&) = delete;
    EspeakSpeech& operator=(const EspeakSpeech&) = delete;

    QByteArray identity(Voice voice) const override;
    std::optional<Pcm> synthesize(Voice voice, const QString& text) override;
    static bool isAvailable();

  private:
    struct Servers;
    std::unique_ptr<Servers> servers_;
};

}  // namespace coursegen
