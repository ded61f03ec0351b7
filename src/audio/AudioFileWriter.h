#pragma once

#include "audio/Mp3Encoder.h"
#include "audio/Pcm.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class AtomicFile;

// Writes an MP3 file at exactly the asked sample rate, bitrate (CBR) and channel count,
// from 16-bit PCM blocks of any rate and channel count. Stands for the audio file
// component's writer: set MP3 parameters, create for writing, error state, set input
// format, write block, close.
class AudioFileWriter {
  public:
    AudioFileWriter();
    ~AudioFileWriter();

    void setMp3Parameters(int rate, int kbps, int channels);
    // Starts the file under a temporary name beside path (an earlier file there stays whole
    // until close); an invalid format or an unwritable folder sets the error state and returns
    // false.
    bool create(const QString& path);
    bool hasError() const { return error_; }
    bool isOpen() const { return encoder_ != nullptr; }

    // Format of the PCM of the following writeBlock() calls, e.g. a reader's rate and
    // channel count; may change between clips.
    void setInputFormat(int rate, int channels);
    // Interleaved little-endian 16-bit PCM of the input format.
    bool writeBlock(const QByteArray& pcm16);
    // Float PCM in its own format.
    bool write(const Pcm& pcm);
    // Finishes the file (LAME tag in front) and puts it in place; after an error nothing is
    // left of it. The writer can create another afterwards.
    void close();
    // Drops the file unfinished: nothing is left of it.
    void discard();

  private:
    Mp3Format format_;
    std::unique_ptr<AtomicFile> file_;
    std::unique_ptr<Mp3Encoder> encoder_;
    std::vector<float> scratch_;
    int inChannels_ = 2;
    bool error_ = false;
};

// The in-memory form of the writer, for tools: the MP3 bytes, or empty when the format is
// not a valid MP3 format or the PCM is empty.
QByteArray encodeMp3(const Pcm& pcm, int kbps = 128, int rate = 44100, int channels = 2);
