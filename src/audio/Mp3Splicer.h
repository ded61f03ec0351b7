#pragma once

#include "audio/Mp3Encoder.h"
#include "core/AtomicFile.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

// Builds one MP3 file out of encoded clips. A clip already in the output's format gives its
// audio frames as they are (its Xing/LAME info frame is dropped): no decoding, no
// generation loss. Any other clip (WAV, OGG, another rate or bitrate) is decoded and encoded
// into frames of the output's format. Each clip starts with an empty bit reservoir, so
// clips join frame to frame. The file begins with an "Info" frame holding the frame and byte
// counts, written when the file is closed.
//
// Work goes in blocks of about one second of audio; a cancel flag is looked at after every
// block. Neither a decoded clip nor the output is ever held whole.
class Mp3Splicer {
  public:
    enum class Result { Done, Unreadable, WriteFailed, Cancelled };

    explicit Mp3Splicer(Mp3Format format = {});
    ~Mp3Splicer();
    Mp3Splicer(const Mp3Splicer&) = delete;
    Mp3Splicer& operator=(const Mp3Splicer&) = delete;

    // Starts the file; false when it cannot be written or the format is invalid. The file is
    // written under a temporary name beside path: an earlier file there stays whole until
    // close() puts the new one in its place.
    bool create(const QString& path);
    bool isOpen() const { return file_ != nullptr; }

    // Appends one encoded clip. Unreadable: nothing of it could be decoded (what was decoded
    // before a fault mid-way stays, as whole frames). Cancelled: stopped after a block, the
    // frames of that block kept.
    Result append(const QByteArray& encoded, const std::atomic<bool>* cancel = nullptr);

    // Appends a silent clip (a pause), leaving out as many of its last frames as the delay
    // and padding of the clips before it and its own add up to: after it the output keeps the
    // timeline of the clips' own sound within one frame.
    Result appendSilence(const QByteArray& encoded, const std::atomic<bool>* cancel = nullptr);

    // Decodes and encodes every clip, even those in the output's format (the slower path,
    // for comparison).
    void setReencodeAll(bool on) { reencodeAll_ = on; }

    // Audio frames written so far and the playing time they make.
    qint64 frames() const { return frames_; }
    qint64 positionMs() const;
    int splicedClips() const { return spliced_; }
    int reencodedClips() const { return reencoded_; }

    // Writes the Info frame and puts the file in place; false when a write failed on the way,
    // and then nothing is left of it (nor when the splicer is destroyed unclosed).
    bool close(AtomicFile::Folder folder = AtomicFile::Folder::Synced);
    void discard();

    static constexpr int kFramesPerBlock = 38;  // about one second at 44.1 kHz

  private:
    Result splice(const QByteArray& encoded, qsizetype begin, qsizetype end, qint64 frames,
                  const std::atomic<bool>* cancel);
    Result reencode(const QByteArray& encoded, const std::atomic<bool>* cancel);
    bool put(const char* bytes, qint64 count);
    bool flush();

    Mp3Format format_;
    std::unique_ptr<AtomicFile> file_;
    qint64 frames_ = 0;
    int spliced_ = 0;
    int reencoded_ = 0;
    bool reencodeAll_ = false;
    qint64 surplus_ = 0;  // samples written beyond the clips' own sound, not yet taken back
    bool writeFailed_ = false;
    std::vector<float> block_;
    std::vector<float> mapped_;
    std::vector<unsigned char> mp3_;
    std::vector<char> pending_;  // written bytes not yet handed to the file
    static constexpr qint64 kWriteBytes = 256 << 10;
};
