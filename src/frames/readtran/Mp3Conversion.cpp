/*
 * Copies a sound file into an MP3 about one second of PCM at a time. The writer is created first
 * with fixed MP3 parameters, and the reader's rate and channels are passed to it once the sound is
 * open. After each block, yield and keepGoing are called. A failed read or write discards the
 * partial MP3. A finished or stopped copy closes the writer and then deletes the source sound.
 */
#include "frames/readtran/Mp3Conversion.h"

#include "audio/AudioFileReader.h"
#include "audio/AudioFileWriter.h"

#include <QFile>

namespace Mp3Conversion {

Result convert(const QString& sound, const QString& mp3, const std::function<void()>& yield,
               const std::function<bool()>& keepGoing) {
    AudioFileWriter writer;
    writer.setMp3Parameters(44100, 128, 2);
    if (!writer.create(mp3)) return Result::WriterError;

    AudioFileReader reader;
    if (!reader.open(sound)) {
        reader.close();
        writer.discard();
        return Result::ReaderError;
    }
    writer.setInputFormat(reader.sampleRate(), reader.channels());
    Result result = Result::Done;
    for (;;) {
        // Asking for bytesPerSecond bytes makes each pass one second of sound, so yield and
        // keepGoing run about once per second of audio.
        const QByteArray block = reader.readBlock(reader.bytesPerSecond());
        if (block.isEmpty()) break;
        if (!writer.writeBlock(block)) {
            result = Result::WriterError;
            break;
        }
        if (yield) yield();
        if (keepGoing && !keepGoing()) {
            result = Result::Stopped;
            break;
        }
    }
    // A decode failure part-way shows as an early end with the reader's error set.
    if (result == Result::Done && reader.hasError()) result = Result::ReaderError;
    reader.close();
    // Discarding instead of closing keeps a partial MP3 from appearing under its name after an
    // error.
    if (result == Result::WriterError || result == Result::ReaderError) {
        writer.discard();
        return result;
    }
    // The MP3 appears under its name only when it is whole.
    writer.close();
    // Closing can still fail; the sound is deleted only after the MP3 has closed without error.
    if (writer.hasError()) return Result::WriterError;
    QFile::remove(sound);
    return result;
}

}  // namespace Mp3Conversion
