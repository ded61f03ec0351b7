#pragma once

#include <QString>
#include <functional>

// Turns a reading's sound file (WAV or MP3) into a 44.1 kHz stereo 128 kbit/s MP3, one second
// of PCM at a time.
namespace Mp3Conversion {

enum class Result {
    Done,
    Stopped,      // keepGoing said no; the MP3 holds what was copied
    WriterError,  // the MP3 could not be created or written; nothing is left of it
    ReaderError   // the sound could not be read; the half-written MP3 is deleted
};

// After every block yield() runs (the window handles its events) and keepGoing() is asked.
// The sound file is deleted once copied, whether the copy ran to its end or was stopped.
Result convert(const QString& sound, const QString& mp3, const std::function<void()>& yield,
               const std::function<bool()>& keepGoing);

}  // namespace Mp3Conversion
