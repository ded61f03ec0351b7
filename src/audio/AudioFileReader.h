#pragma once

#include "audio/AudioStream.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

// Reads a sound file as 16-bit PCM in blocks, for copying clips into an MP3 output one
// second at a time (never the whole clip in memory). Stands for the audio file component's
// reader: open for reading, error state, duration, PCM block parameters, read block, close.
class AudioFileReader {
  public:
    AudioFileReader() = default;
    ~AudioFileReader();

    // Opens a ".wav", ".mp3", ".ogg" or ".flac" file (the extension in any case). Anything
    // else, a missing file or content that does not decode leaves the error state set.
    bool open(const QString& path);
    void close();

    bool hasError() const { return error_; }
    bool isOpen() const { return stream_ != nullptr; }

    int sampleRate() const { return stream_ ? stream_->rate() : 0; }
    int channels() const { return stream_ ? stream_->channels() : 0; }
    int bytesPerFrame() const { return 2 * channels(); }
    int bytesPerSecond() const { return sampleRate() * bytesPerFrame(); }
    // Duration in ms from the announced length (exact for WAV and tagged MP3), else from a
    // scan of the whole file made at open.
    qint64 durationMs() const { return durationMs_; }

    // Up to byteCount bytes (rounded down to whole frames) of interleaved little-endian
    // 16-bit PCM; empty at the end of the sound or after an error.
    QByteArray readBlock(int byteCount);

    static bool isSupportedName(const QString& path);

  private:
    std::unique_ptr<AudioStream> stream_;
    std::vector<float> scratch_;
    qint64 durationMs_ = 0;
    bool error_ = false;
};
