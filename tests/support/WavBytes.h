#pragma once

#include <QByteArray>

// A 16-bit PCM WAV file of silence, 44.1 kHz stereo, for clips in tests.
QByteArray silentWav(int milliseconds);
