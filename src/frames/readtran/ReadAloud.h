#pragma once

#include "audio/Pcm.h"

#include <QFuture>
#include <QObject>
#include <QStringList>
#include <optional>

class Player;

// Reads a text aloud with espeak-ng in player slot 3, one sentence at a time, so a stop acts at
// once and a long text starts speaking without delay: the next sentence is synthesised while
// the current one plays. The hub's playback-done (slot 3 finished) drives it through
// clipDone(). When asked, the spoken sound is kept for writing to a WAV file.
class ReadAloud : public QObject {
    Q_OBJECT
  public:
    // The silence between two sentences of the kept sound.
    static constexpr int kSentencePauseMs = 700;

    explicit ReadAloud(Player& player, QObject* parent = nullptr);
    ~ReadAloud() override;

    // Starts reading; false (nothing started) when the text has nothing to say.
    bool start(const QString& text, const QString& voice, int tempo, bool keepSound);
    // Stops at once: slot 3 stopped and closed, the kept sound dropped.
    void stop();
    bool isReading() const { return reading_; }

    // The clip of slot 3 has ended: plays the next sentence. True when the reading is over.
    bool clipDone();

    // The sound spoken so far (espeak-ng's rate, mono), kept when start() was asked to, with
    // kSentencePauseMs of silence between sentences.
    const Pcm& spoken() const { return spoken_; }

  private:
    // Plays the next sentence that has something to say; false when none is left.
    bool playNext();
    std::optional<Pcm> takeNext();
    void prepare();

    Player& player_;
    QStringList sentences_;
    qsizetype next_ = 0;
    QString voice_;
    int tempo_ = 0;
    bool keep_ = false;
    bool reading_ = false;
    QFuture<std::optional<Pcm>> pending_;
    Pcm spoken_;
};
