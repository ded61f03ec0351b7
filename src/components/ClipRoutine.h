#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class Player;
class Settings;

// The clip routine every frame uses, on the shared player.
class ClipRoutine {
  public:
    ClipRoutine(Player& player, Settings& settings) : player_(player), settings_(settings) {}

    // Plays a lesson clip in player slot 3: stops and closes the slot if busy, rewrites
    // Temp\Sound.mp3 with the clip, loads it, sets the volume (0 when muted) and tempo and plays.
    // When the file cannot be written or loaded the clip plays from memory. beforeWrite runs
    // between the stop and the write (frames hide their spectrum view). True when the clip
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

  private:
    Player& player_;
    Settings& settings_;
};
