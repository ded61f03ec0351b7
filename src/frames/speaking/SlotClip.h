#pragma once

#include <QByteArray>
#include <QString>

class Player;

// Plays a sound of the pronunciation data in a player slot the way the boards do: stops and
// closes the slot, rewrites the named file of the program folder ("Temp\Sound.mp3", …) with
// the bytes and plays it; from memory when the file cannot be written or read. Empty bytes
// play nothing. True when the sound started.
bool playSlotClip(Player& player, int slot, const QByteArray& bytes, const QString& fileName);
