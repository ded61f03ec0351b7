/*
 * Opens a sound file through AudioStream and sets its duration at open, then hands out decoded
 * float frames as 16-bit PCM blocks. When the announced length is not exact, a second stream
 * counts the frames. close() drops the stream and the duration, and error_ stays set until an open
 * succeeds.
 */
#include "audio/AudioFileReader.h"

#include <QFileInfo>

AudioFileReader::~AudioFileReader() = default;

bool AudioFileReader::isSupportedName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == "wav" || suffix == "mp3" || suffix == "ogg" || suffix == "flac";
}

bool AudioFileReader::open(const QString& path) {
    close();
    // Set first, so every early return below leaves the error state set.
    error_ = true;
    if (!isSupportedName(path)) return false;
    stream_ = AudioStream::openFile(path);
    if (!stream_) return false;
    qint64 frames = stream_->announcedFrames();
    if (!stream_->lengthIsExact() || frames < 0) {
        // An untagged MP3 only estimates its length: count it once, then start again.
        auto counter = AudioStream::openFile(path);
        std::vector<float> block(size_t(8192) * size_t(stream_->channels()));
        frames = 0;
        while (qint64 n = counter ? counter->read(block.data(), 8192) : 0) frames += n;
    }
    durationMs_ = frames * 1000 / stream_->rate();
    error_ = false;
    return true;
}

void AudioFileReader::close() {
    stream_.reset();
    durationMs_ = 0;
}

QByteArray AudioFileReader::readBlock(int byteCount) {
    if (!stream_ || byteCount < bytesPerFrame()) return {};
    // For example, 176400 bytes in stereo give 44100 frames, and a remainder of less than one
    // frame is dropped.
    const qint64 frames = byteCount / bytesPerFrame();
    scratch_.resize(size_t(frames) * size_t(channels()));
    const qint64 n = stream_->read(scratch_.data(), frames);
    // A failure is recorded even when some frames were read, and those frames are still returned
    // as a block.
    if (stream_->failed()) error_ = true;
    if (n <= 0) return {};
    return pcm::toInt16(scratch_.data(), n * channels());
}
