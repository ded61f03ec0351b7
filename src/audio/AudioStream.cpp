/*
 * Opens encoded sound from a QIODevice by looking at its content. Data that starts with an MPEG
 * frame, optionally after an ID3v2 tag, goes to a feed-mode libmpg123 decoder; anything else goes
 * to libsndfile through virtual I/O callbacks on the device. Before any decoder is built, two
 * kinds of source are refused: an MP3 whose Xing/Info byte count exceeds the data present, and a
 * WAV whose data chunk outruns the file. Sources that libsndfile refuses are fingerprinted into a
 * process-wide bounded set, so later opens skip them. decodeAll reads a stream in 8192-frame
 * blocks into one Pcm and rejects failed, empty or short results.
 */
#include "audio/AudioStream.h"

#include <mpg123.h>
#include <sndfile.h>
#include <QBuffer>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <deque>

namespace {

// An MPEG audio frame header at p: sync, a layer, a valid bitrate and sample rate.
bool isFrameHeader(const unsigned char* p) {
    return p[0] == 0xFF && (p[1] & 0xE0) == 0xE0 && ((p[1] >> 1) & 3) != 0 &&
           ((p[1] >> 3) & 3) != 1 && (p[2] >> 4) != 15 && ((p[2] >> 2) & 3) != 3;
}

enum class Mp3Check { NotMp3, Mp3, Truncated };

// MP3 when the data starts with a frame header, or with an ID3v2 tag followed by one.
// libmpg123 would resynchronise on random bytes, so the start must be clean.
Mp3Check checkMp3(QIODevice& source, bool* infoTag) {
    const QByteArray head = source.peek(10);
    if (head.size() < 4) return Mp3Check::NotMp3;
    qint64 audioStart = 0;
    const auto* h = reinterpret_cast<const unsigned char*>(head.constData());
    // The ID3v2 size is a syncsafe integer (7 bits per byte) in bytes 6 to 9, and flag 0x10 in
    // byte 5 adds a 10-byte footer. For example, size bytes 00 00 02 01 give 2*128+1 = 257, so
    // audio starts at 10 + 257 = 267.
    if (head.size() == 10 && head.startsWith("ID3")) {
        const qint64 size = (qint64(h[6] & 0x7f) << 21) | (qint64(h[7] & 0x7f) << 14) |
                            (qint64(h[8] & 0x7f) << 7) | qint64(h[9] & 0x7f);
        audioStart = 10 + size + ((h[5] & 0x10) ? 10 : 0);
    }
    // Offsets are taken from the current position, and that position is restored below so the
    // chosen decoder starts where the caller left the device.
    const qint64 keep = source.pos();
    if (keep + audioStart + 4 > source.size() || !source.seek(keep + audioStart))
        return Mp3Check::NotMp3;
    // 200 bytes reach past the first frame's header far enough to find a Xing or Info tag inside
    // that frame.
    const QByteArray frame = source.read(200);
    source.seek(keep);
    if (frame.size() < 4 || !isFrameHeader(reinterpret_cast<const unsigned char*>(frame.data())))
        return Mp3Check::NotMp3;
    // A Xing/Info tag may give the stream's byte count: a shorter stream was cut off.
    qsizetype tag = frame.indexOf("Info");
    if (tag < 0) tag = frame.indexOf("Xing");
    *infoTag = tag >= 0;
    if (tag >= 0 && tag + 16 <= frame.size()) {
        const auto* t = reinterpret_cast<const unsigned char*>(frame.constData() + tag);
        const auto word = [t](int at) {
            return (quint32(t[at]) << 24) | (quint32(t[at + 1]) << 16) | (quint32(t[at + 2]) << 8) |
                   quint32(t[at + 3]);
        };
        const quint32 flags = word(4);
        // Flag bit 1 means a frame count follows the flags and bit 2 means a byte count does, so
        // the byte count sits at offset 12 after a frame count and at 8 otherwise.
        if (flags & 2) {
            const qint64 bytes = word((flags & 1) ? 12 : 8);
            const qint64 present = source.size() - keep - audioStart;
            // The check allows 1% slack: an announced 1,000,000 bytes accepts down to 990,000
            // bytes present after the tag, and anything fewer counts as cut off.
            if (present < bytes - bytes / 100) return Mp3Check::Truncated;
        }
    }
    return Mp3Check::Mp3;
}

// A RIFF WAVE file whose data chunk announces more bytes than the file holds was cut off
// (libsndfile would quietly play the part that is there).
bool isTruncatedWav(QIODevice& source) {
    const QByteArray head = source.peek(4096);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return false;
    const auto* b = reinterpret_cast<const unsigned char*>(head.constData());
    // Walks the chunks inside the first 4096 bytes only; a data chunk beyond them is not checked
    // here.
    for (qsizetype at = 12; at + 8 <= head.size();) {
        const quint32 size = quint32(b[at + 4]) | (quint32(b[at + 5]) << 8) |
                             (quint32(b[at + 6]) << 16) | (quint32(b[at + 7]) << 24);
        if (head.mid(at, 4) == "data") {
            if (size == 0 || size == 0xFFFFFFFFu) return false;  // unknown length (streamed)
            // The bytes after the data chunk's 8-byte header must cover its size. For example, a
            // 1,000,000-byte chunk with only 600,000 bytes left reports truncation.
            return source.size() - source.pos() - (at + 8) < qint64(size);
        }
        // Chunks are padded to an even length, so an odd size skips one extra byte.
        at += 8 + qsizetype(size) + (size & 1);
    }
    return false;
}

class Mpg123Stream final : public AudioStream {
  public:
    // Each early return leaves rate_ and channels_ at zero, which ok() reports as unusable and
    // open() turns into nullptr.
    Mpg123Stream(std::unique_ptr<QIODevice> source, bool infoTag) : source_(std::move(source)) {
        handle_ = mpg123_new(nullptr, nullptr);
        if (!handle_) return;
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
        // Clears every output format and then allows 32-bit float for every supported rate in mono
        // and stereo, so read() receives interleaved floats.
        mpg123_format_none(handle_);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        // In feed mode the decoder reads nothing by itself; feed() hands it bytes from source_.
        if (mpg123_open_feed(handle_) != MPG123_OK) return;
        // Gives libmpg123 the total size, from which mpg123_length can estimate a length when no
        // tag states one.
        mpg123_set_filesize(handle_, off_t(source_->size()));
        long rate = 0;
        int channels = 0, encoding = 0;
        // Feeds 64 KB at a time until the first frame yields the format; running out of data first
        // leaves the stream unusable.
        for (;;) {
            const int r = mpg123_getformat(handle_, &rate, &channels, &encoding);
            if (r == MPG123_OK) break;
            if (r != MPG123_NEED_MORE || !feed()) return;
        }
        rate_ = int(rate);
        channels_ = channels;
        const off_t length = mpg123_length(handle_);
        announcedFrames_ = length > 0 ? qint64(length) : -1;
        // Only an Info/Xing tag makes the length exact; otherwise it is an estimate, which
        // AudioFileReader replaces with a full count.
        lengthIsExact_ = infoTag && length > 0;
    }
    ~Mpg123Stream() override {
        if (handle_) mpg123_delete(handle_);
    }
    bool ok() const { return handle_ && rate_ > 0 && channels_ > 0; }

    qint64 read(float* out, qint64 frames) override {
        if (ended_ || failed_ || !ok()) return 0;
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        // The request is in bytes: 1024 stereo frames ask for 1024 * 2 * 4 = 8192 bytes.
        const size_t want = size_t(frames) * size_t(channels_) * sizeof(float);
        size_t got = 0;
        while (got < want) {
            size_t done = 0;
            const int r = mpg123_read(handle_, bytes + got, want - got, &done);
            got += done;
            if (r == MPG123_OK) continue;
            if (r == MPG123_NEW_FORMAT) {
                long rate = 0;
                int channels = 0, encoding = 0;
                mpg123_getformat(handle_, &rate, &channels, &encoding);
                // Callers treat rate and channel count as fixed for the whole stream, so a change
                // to either mid-stream fails it.
                if (rate != rate_ || channels != channels_) failed_ = true;
                if (failed_) break;
                continue;
            }
            // A need for more input is answered by feeding; only when the source is exhausted does
            // it count as the end.
            if (r == MPG123_NEED_MORE && feed()) continue;
            if (r == MPG123_NEED_MORE || r == MPG123_DONE)
                ended_ = true;
            else
                failed_ = true;
            break;
        }
        // Bytes of an incomplete last frame are dropped by the integer division.
        return qint64(got / (size_t(channels_) * sizeof(float)));
    }

  private:
    // False at the end of the source or when libmpg123 rejects the chunk.
    bool feed() {
        const QByteArray chunk = source_->read(64 * 1024);
        if (chunk.isEmpty()) return false;
        return mpg123_feed(handle_, reinterpret_cast<const unsigned char*>(chunk.constData()),
                           size_t(chunk.size())) == MPG123_OK;
    }

    std::unique_ptr<QIODevice> source_;
    mpg123_handle* handle_ = nullptr;
    bool ended_ = false;
};

// libvorbis (through libsndfile) leaks about 5.8 KB for every damaged OGG it opens, and a
// frame may open the same clip again and again (the repeat cycle). A blob refused once is
// refused here from then on without opening it again, so the leak stays one per damaged blob.
// Bounded: the oldest are forgotten first.
class RefusedBlobs {
  public:
    static RefusedBlobs& instance() {
        static RefusedBlobs blobs;
        return blobs;
    }
    // The size and the first 64 KB: enough to tell clips apart without reading a whole file.
    static quint64 fingerprint(QIODevice& source) {
        // peek() does not move the device position, so the decoder still starts from the
        // beginning.
        const QByteArray head = source.peek(64 * 1024);
        // The size is mixed into the high 32 bits, so clips with equal first bytes but different
        // sizes get different fingerprints.
        return quint64(qHashBits(head.constData(), size_t(head.size()), 0x5EED)) ^
               (quint64(source.size()) << 32);
    }
    bool contains(quint64 blob) {
        QMutexLocker lock(&mutex_);
        return set_.contains(blob);
    }
    void add(quint64 blob) {
        QMutexLocker lock(&mutex_);
        // A duplicate is ignored, so order_ holds each fingerprint once and eviction stays in step
        // with set_.
        if (set_.contains(blob)) return;
        set_.insert(blob);
        order_.push_back(blob);
        // First in, first out: the 1025th refused blob evicts the oldest one.
        if (order_.size() <= kKept) return;
        set_.remove(order_.front());
        order_.pop_front();
    }

  private:
    static constexpr size_t kKept = 1024;
    // Every access takes this mutex, since the single instance is shared by all streams.
    QMutex mutex_;
    QSet<quint64> set_;
    std::deque<quint64> order_;
};

class SndfileStream final : public AudioStream {
  public:
    // Bounds for the rate and channel count a header may name; anything outside them is refused.
    static constexpr int kMinRate = 1000;
    static constexpr int kMaxRate = 768000;
    static constexpr int kMaxChannels = 8;

    explicit SndfileStream(std::unique_ptr<QIODevice> source)
        : source_(std::move(source)), blob_(RefusedBlobs::fingerprint(*source_)) {
        // A blob refused before returns here with rate_ at zero, so ok() is false and libsndfile
        // never opens it.
        if (RefusedBlobs::instance().contains(blob_)) return;
        // Each callback receives source_.get() as self and works on that device, so libsndfile
        // reads through Qt rather than through a path.
        io_.get_filelen = [](void* self) -> sf_count_t { return device(self)->size(); };
        io_.seek = [](sf_count_t offset, int whence, void* self) -> sf_count_t {
            QIODevice* d = device(self);
            // whence picks the base that the offset is added to; the new position is returned, or
            // -1 when seeking fails.
            const qint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? d->pos() : d->size();
            return d->seek(base + offset) ? d->pos() : -1;
        };
        io_.read = [](void* ptr, sf_count_t count, void* self) -> sf_count_t {
            // A failed QIODevice read (-1) is reported to libsndfile as 0 bytes.
            return std::max<qint64>(0, device(self)->read(static_cast<char*>(ptr), count));
        };
        io_.write = nullptr;
        io_.tell = [](void* self) -> sf_count_t { return device(self)->pos(); };
        SF_INFO info{};
        file_ = sf_open_virtual(&io_, SFM_READ, &info, source_.get());
        // MPEG found by libsndfile (junk before the first frame) goes through its noisy
        // mpg123 handle: refuse it.
        if (file_ && (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
            sf_close(file_);
            file_ = nullptr;
        }
        // A damaged header may name any rate or channel count; one far outside real sound
        // would make the resampler produce millions of frames from a few.
        if (!file_ || info.samplerate < kMinRate || info.samplerate > kMaxRate ||
            info.channels < 1 || info.channels > kMaxChannels) {
            // Every refusal, whether from no file, MPEG or out-of-range values, is remembered so
            // the next open of the same data stops early.
            RefusedBlobs::instance().add(blob_);
            return;
        }
        rate_ = info.samplerate;
        channels_ = info.channels;
        announcedFrames_ = info.frames;
        // libsndfile's frame count is taken as exact; the WAV truncation check has already run in
        // open().
        lengthIsExact_ = true;
    }
    ~SndfileStream() override {
        if (file_) sf_close(file_);
    }
    bool ok() const { return file_ && rate_ > 0 && channels_ > 0; }

    qint64 read(float* out, qint64 frames) override {
        if (!ok() || failed_) return 0;
        const sf_count_t n = sf_readf_float(file_, out, frames);
        // A decoding error ends this stream and also refuses the same data for later opens.
        if (n < 0 || sf_error(file_) != SF_ERR_NO_ERROR) {
            failed_ = true;
            RefusedBlobs::instance().add(blob_);
            return 0;
        }
        return n;
    }

  private:
    static QIODevice* device(void* self) { return static_cast<QIODevice*>(self); }

    std::unique_ptr<QIODevice> source_;
    quint64 blob_ = 0;
    SF_VIRTUAL_IO io_{};
    SNDFILE* file_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioStream> AudioStream::open(std::unique_ptr<QIODevice> source) {
    // A null, closed or empty source opens as nothing.
    if (!source || !source->isOpen() || source->size() == 0) return nullptr;
    bool infoTag = false;
    const Mp3Check mp3 = checkMp3(*source, &infoTag);
    // MP3 detection runs first because libsndfile would also accept MPEG data; a truncated MP3 is
    // refused before any decoder is built.
    if (mp3 == Mp3Check::Truncated) return nullptr;
    if (mp3 == Mp3Check::Mp3) {
        auto stream = std::make_unique<Mpg123Stream>(std::move(source), infoTag);
        return stream->ok() ? std::move(stream) : nullptr;
    }
    // Only data that is not MP3 reaches the WAV truncation check and then libsndfile.
    if (isTruncatedWav(*source)) return nullptr;
    auto stream = std::make_unique<SndfileStream>(std::move(source));
    return stream->ok() ? std::move(stream) : nullptr;
}

std::unique_ptr<AudioStream> AudioStream::openFile(const QString& path) {
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) return nullptr;
    return open(std::move(file));
}

std::unique_ptr<AudioStream> AudioStream::openMemory(const QByteArray& bytes) {
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return open(std::move(buffer));
}

std::optional<Pcm> decodeAll(AudioStream& stream) {
    Pcm pcm;
    pcm.rate = stream.rate();
    pcm.channels = stream.channels();
    constexpr qint64 kBlock = 8192;
    const qint64 announced = stream.announcedFrames();
    if (announced > 0)
        pcm.samples.reserve(size_t(std::min<qint64>(announced, 1 << 24)) * pcm.channels);
    qint64 total = 0;
    for (;;) {
        // Grows by one 8192-frame block per turn and reads into its tail; the resize after the
        // loop trims the unused part.
        pcm.samples.resize(size_t(total + kBlock) * pcm.channels);
        const qint64 n = stream.read(&pcm.samples[size_t(total) * pcm.channels], kBlock);
        total += n;
        if (n <= 0) break;
    }
    pcm.samples.resize(size_t(total) * pcm.channels);
    if (stream.failed() || total == 0) return std::nullopt;
    // One MP3 frame of slack: the announced length of an MP3 is counted in frames.
    if (stream.lengthIsExact() && total + 1152 < announced) return std::nullopt;
    return pcm;
}

std::optional<Pcm> decodeMemory(const QByteArray& bytes) {
    auto stream = AudioStream::openMemory(bytes);
    return stream ? decodeAll(*stream) : std::nullopt;
}

std::optional<Pcm> decodeFile(const QString& path) {
    auto stream = AudioStream::openFile(path);
    return stream ? decodeAll(*stream) : std::nullopt;
}
