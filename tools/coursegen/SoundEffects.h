#pragma once

#include "audio/Pcm.h"

#include <QByteArray>
#include <QStringList>

namespace coursegen {

// The answer and game sounds in the program folder, synthesized from tones.
const QStringList& soundEffectNames();  // "ok.wav", "no.wav", … as the program names them
// Mono 44.1 kHz sound of the named effect; empty for an unknown name.
Pcm soundEffect(const QString& name);

// A pause file of MuteData: seconds of silence as a 44.1 kHz stereo MP3 at 128 kbit/s.
QByteArray silenceMp3(int seconds);

}  // namespace coursegen
