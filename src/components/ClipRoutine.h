#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class Player;
class QThreadPool;
class Settings;

// The clip routine every frame uses, on the shared player.
class ClipRoutine {
  public:
    ClipRoutine(Player& player, Settings& settings);
    ~ClipRoutine();

    // Plays a lesson clip in player slot 3: stops and closes the slot if busy, rewrites
    // Temp\Sound.mp3 with the clip, loads it, sets the volume (0 when muted) and tempo and plays.
    // The clip plays from the bytes in hand; the file is written beside it on a thread of its
    // own, so a long clip or a slow disk never holds up the start. beforeWrite runs between
    // the stop and the write (frames hide their spectrum view). True when the clip
    // started; an empty or unplayable clip plays nothing, no end is reported for it, and false
    // tells the caller so (the repeat cycle counts it as played).
    bool play(const QByteArray& clip, bool mute, int tempo,
              const std::function<void()>& beforeWrite = {});
    // Stops and closes slot 3 (a frame's stop command).
    void stop();

    // Plays "ok.wav" (right) or "no.wav" of the program folder in player slot 2 when the key
    // Sound_TS of section (default true) is on; a missing file is skipped. The learning drills
    // read section "SystemSet", the review frame and the sentence practice "System".
    bool playAnswerSound(bool right, const QString& section);

    // The clip file of every frame.
    static QString filePath();
    // Waits until the files of every clip played so far are written.
    void waitWritten();

  private:
    Player& player_;
    Settings& settings_;
    std::unique_ptr<QThreadPool> writer_;  // one thread: the files follow the order of play()
};
