#pragma once

#include <QByteArray>
#include <functional>

class Player;

// Plays a lesson clip in player slot 3: stops and closes the slot if busy, rewrites
// Temp\Sound.mp3 with the clip, loads it, sets the volume (0 when muted) and tempo and plays.
// When the file cannot be written or loaded the clip plays from memory; an empty clip plays
// nothing. beforeWrite runs between the stop and the write (frames hide their spectrum view).
// Returns true when the clip started.
bool playClip(Player& player, const QByteArray& clip, bool mute, int tempo,
              const std::function<void()>& beforeWrite = {});

// The clip file of every frame.
QString clipFilePath();

// Plays "ok.wav" (right) or "no.wav" of the program folder in player slot 2 when the key
// Sound_TS of section (default true) is on; a missing file is skipped. The learning drills read
// section "SystemSet", the review frame and the sentence practice "System".
bool playAnswerSound(Player& player, bool right, const QString& section);
