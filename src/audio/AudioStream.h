#pragma once

#include "audio/Pcm.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class QIODevice;

// A decoder reading an encoded sound block by block as interleaved float frames. The kind
// is told by the content, not the name: MP3 (libmpg123, quiet), WAV, OGG and FLAC
// (libsndfile). Anything else, an empty source or a missing file opens as nullptr.
class AudioStream {
  public:
    virtual ~AudioStream() = default;

    static std::unique_ptr<AudioStream> open(std::unique_ptr<QIODevice> source);
    static std::unique_ptr<AudioStream> openFile(const QString& path);
    static std::unique_ptr<AudioStream> openMemory(const QByteArray& bytes);

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    // The length the stream announces (a WAV header, an MP3 Info tag, or an MP3 estimate
    // from the size); -1 when unknown.
    qint64 announcedFrames() const { return announcedFrames_; }
    // True when the announced length is exact, so a shorter stream is truncated.
    bool lengthIsExact() const { return lengthIsExact_; }
    // Decodes up to frames frames; 0 at the end or after an error.
    virtual qint64 read(float* out, qint64 frames) = 0;
    bool failed() const { return failed_; }

  protected:
    int rate_ = 0;
    int channels_ = 0;
    qint64 announcedFrames_ = -1;
    bool lengthIsExact_ = false;
    bool failed_ = false;
};

// Decodes a whole sound. nullopt when it cannot be opened, decodes to nothing, fails on the
// way or ends before its announced length (a truncated file).
std::optional<Pcm> decodeAll(AudioStream& stream);
std::optional<Pcm> decodeMemory(const QByteArray& bytes);
std::optional<Pcm> decodeFile(const QString& path);
