/*
 * Joins many encoded clips into one MP3 file of a fixed Mp3Format. create opens an AtomicFile and
 * writes a placeholder Info frame. A clip that sameFormatSpan accepts is copied frame for frame;
 * any other is decoded with AudioStream and re-encoded through a per-clip LAME encoder. All bytes
 * pass through put, which gathers small writes in pending_. frames_ counts the frames written and
 * surplus_ the samples of encoder delay and padding among them. close writes the final Info frame
 * over the placeholder and commits the file.
 */
#include "audio/Mp3Splicer.h"

#include "audio/AudioStream.h"
#include "audio/Mp3Frames.h"

#include <lame.h>
#include "core/AtomicFile.h"

#include <algorithm>

#include <fcntl.h>

namespace {

// A null flag means the caller cannot cancel.
bool cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

// A LAME encoder for one clip: the output's format, no tag frame (the clip joins a longer
// stream), input resampled from the clip's rate by LAME.
struct ClipEncoder {
    lame_global_struct* lame = nullptr;
    // lame stays null when LAME cannot start or would not keep the exact output rate and bitrate;
    // reencode then reports the clip unreadable.
    ClipEncoder(const Mp3Format& f, int inRate) {
        lame = lame_init();
        if (!lame) return;
        lame_set_in_samplerate(lame, inRate);
        lame_set_out_samplerate(lame, f.rate);
        lame_set_num_channels(lame, f.channels);
        lame_set_mode(lame, f.channels == 1 ? MONO : JOINT_STEREO);
        lame_set_VBR(lame, vbr_off);
        lame_set_brate(lame, f.kbps);
        lame_set_bWriteVbrTag(lame, 0);
        lame_set_write_id3tag_automatic(lame, 0);
        if (lame_init_params(lame) < 0 || lame_get_brate(lame) != f.kbps ||
            lame_get_out_samplerate(lame) != f.rate) {
            lame_close(lame);
            lame = nullptr;
        }
    }
    ~ClipEncoder() {
        if (lame) lame_close(lame);
    }
};

}  // namespace

Mp3Splicer::Mp3Splicer(Mp3Format format) : format_(format) {}

Mp3Splicer::~Mp3Splicer() = default;  // an unclosed file is discarded

// Any open file is closed first through close, and every counter restarts.
bool Mp3Splicer::create(const QString& path) {
    close();
    if (!Mp3Encoder::isValid(format_)) return false;
    auto file = std::make_unique<AtomicFile>(path);
    if (!file->open()) return false;
    file_ = std::move(file);
    frames_ = 0;
    surplus_ = 0;
    spliced_ = reencoded_ = 0;
    writeFailed_ = false;
    // The Info frame's place; its counts are known at the end.
    const QByteArray placeholder = mp3frames::infoFrame(format_, 0, 0);
    // If even the placeholder cannot be written, the file is dropped and the splicer has no open
    // file.
    if (!put(placeholder.constData(), placeholder.size())) {
        file_.reset();
        return false;
    }
    return true;
}

// Elapsed time of the frames written: 100 frames at 44100 Hz give 100*1152*1000/44100 = 2612 ms.
qint64 Mp3Splicer::positionMs() const {
    return frames_ * mp3frames::samplesPerFrame(format_) * 1000 / format_.rate;
}

// Pending bytes are flushed before any write that would overflow the buffer, so bytes reach the
// file in call order. A block of kWriteBytes or more then goes straight to the device, and after
// the first failure every put returns false.
bool Mp3Splicer::put(const char* bytes, qint64 count) {
    if (writeFailed_) return false;
    // Blocks gather into large writes: a clip is a few kB, a system call costs as much as
    // copying tens of kB.
    if (qint64(pending_.size()) + count > kWriteBytes && !flush()) return false;
    if (count >= kWriteBytes) {
        if (file_->device().write(bytes, count) != count) writeFailed_ = true;
    } else {
        pending_.insert(pending_.end(), bytes, bytes + count);
    }
    return !writeFailed_;
}

bool Mp3Splicer::flush() {
    QFile& out = file_->device();
    const qint64 count = qint64(pending_.size());
    const qint64 at = out.pos();
    // pending_ is emptied even after a failure, so it never carries bytes into a later write.
    if (!writeFailed_ && count > 0 && out.write(pending_.data(), count) != count)
        writeFailed_ = true;
    pending_.clear();
    // The disk starts on these bytes now, so the fsync at close waits for less.
    if (!writeFailed_ && count > 0)
        ::sync_file_range(out.handle(), at, count, SYNC_FILE_RANGE_WRITE);
    return !writeFailed_;
}

Mp3Splicer::Result Mp3Splicer::append(const QByteArray& encoded, const std::atomic<bool>* cancel) {
    if (!file_) return Result::WriteFailed;
    // reencodeAll_ sends every clip through the decoder. Otherwise a clip in the file's exact
    // format is copied, and its LAME surplus is carried into surplus_.
    if (!reencodeAll_) {
        if (const auto span = mp3frames::sameFormatSpan(encoded, format_)) {
            surplus_ += span->surplus;
            return splice(encoded, span->begin, span->end, span->frames, cancel);
        }
    }
    return reencode(encoded, cancel);
}

Mp3Splicer::Result Mp3Splicer::appendSilence(const QByteArray& encoded,
                                             const std::atomic<bool>* cancel) {
    if (!file_) return Result::WriteFailed;
    const auto span = reencodeAll_ ? std::nullopt : mp3frames::sameFormatSpan(encoded, format_);
    if (!span) return append(encoded, cancel);
    // Silence ends in silence: its last frames can go without a trace.
    const int spf = mp3frames::samplesPerFrame(format_);
    // Drops as many whole frames as the carried surplus covers. With 1152-sample frames, 500
    // carried and 1700 from this clip, one frame goes and 1048 samples stay carried.
    const qint64 drop = std::min((surplus_ + span->surplus) / spf, span->frames);
    surplus_ += span->surplus - drop * spf;
    // Every frame dropped, so nothing is written.
    if (drop == span->frames) return Result::Done;
    const auto* bytes = reinterpret_cast<const unsigned char*>(encoded.constData());
    qsizetype end = span->begin;
    // The new end comes from walking the kept frames' headers, which sameFormatSpan has already
    // checked.
    for (qint64 f = 0; f < span->frames - drop; ++f)
        end += mp3frames::parseHeader(bytes + end)->size;
    return splice(encoded, span->begin, end, span->frames - drop, cancel);
}

Mp3Splicer::Result Mp3Splicer::splice(const QByteArray& encoded, qsizetype begin, qsizetype end,
                                      qint64 frames, const std::atomic<bool>* cancel) {
    ++spliced_;
    const auto* bytes = reinterpret_cast<const unsigned char*>(encoded.constData());
    qsizetype at = begin;
    qint64 written = 0;
    while (written < frames) {
        // One block of whole frames at a time.
        qsizetype blockEnd = at;
        int n = 0;
        // Up to kFramesPerBlock frames form one put, so a cancel leaves only whole frames and
        // frames_ matches what was put.
        for (; n < kFramesPerBlock && written + n < frames; ++n)
            blockEnd += mp3frames::parseHeader(bytes + blockEnd)->size;
        if (!put(encoded.constData() + at, blockEnd - at)) return Result::WriteFailed;
        written += n;
        frames_ += n;
        at = blockEnd;
        // No cancel check follows the last block, so a finished copy returns Done.
        if (written < frames && cancelled(cancel)) return Result::Cancelled;
    }
    Q_ASSERT(at == end);
    return Result::Done;
}

Mp3Splicer::Result Mp3Splicer::reencode(const QByteArray& encoded,
                                        const std::atomic<bool>* cancel) {
    auto stream = AudioStream::openMemory(encoded);
    if (!stream || stream->rate() <= 0 || stream->channels() <= 0) return Result::Unreadable;
    ClipEncoder encoder(format_, stream->rate());
    if (!encoder.lame) return Result::Unreadable;
    ++reencoded_;
    const int in = stream->channels();
    const int out = format_.channels;
    // One second of source frames per read; block_ holds them interleaved in the stream's channel
    // count.
    const qint64 blockFrames = stream->rate();  // one second
    block_.resize(size_t(blockFrames) * size_t(in));
    qint64 decoded = 0;
    Result result = Result::Done;
    while (true) {
        const qint64 n = stream->read(block_.data(), blockFrames);
        if (n <= 0) break;
        decoded += n;
        const float* samples = block_.data();
        // Mono output averages the first two channels, and stereo from mono copies. Stereo from
        // more channels keeps the first two.
        if (in != out) {
            mapped_.resize(size_t(n) * size_t(out));
            for (qint64 f = 0; f < n; ++f) {
                const float* s = block_.data() + f * in;
                float* d = mapped_.data() + f * out;
                if (out == 1)
                    d[0] = 0.5f * (s[0] + s[1]);
                else
                    d[0] = s[0], d[1] = in == 1 ? s[0] : s[1];
            }
            samples = mapped_.data();
        }
        mp3_.resize(size_t(n) * 5 / 4 + 7200);
        const int bytes =
            out == 2 ? lame_encode_buffer_interleaved_ieee_float(encoder.lame, samples, int(n),
                                                                 mp3_.data(), int(mp3_.size()))
                     : lame_encode_buffer_ieee_float(encoder.lame, samples, samples, int(n),
                                                     mp3_.data(), int(mp3_.size()));
        // A write failure returns at once without flushing LAME; the encoder's destructor closes
        // it.
        if (bytes < 0 || !put(reinterpret_cast<const char*>(mp3_.data()), bytes))
            return Result::WriteFailed;
        // A cancel still flushes below, so the frames already encoded end as whole frames.
        if (cancelled(cancel)) {
            result = Result::Cancelled;
            break;
        }
    }
    if (decoded == 0) return Result::Unreadable;
    // A read failure after some audio keeps what was encoded but reports Unreadable.
    if (result == Result::Done && stream->failed()) result = Result::Unreadable;
    // Whatever was decoded ends as whole frames, so the file stays valid.
    mp3_.resize(7200);
    const int bytes = lame_encode_flush(encoder.lame, mp3_.data(), int(mp3_.size()));
    if (bytes < 0 || !put(reinterpret_cast<const char*>(mp3_.data()), bytes))
        return Result::WriteFailed;
    const qint64 frames = lame_get_frameNum(encoder.lame);
    frames_ += frames;
    // What the encoder added around the sound, at the output's rate.
    const qint64 sound = decoded * format_.rate / stream->rate();
    surplus_ += std::max<qint64>(0, frames * mp3frames::samplesPerFrame(format_) - sound);
    return result;
}

// Flushes pending bytes, then writes the Info frame over the placeholder at 0. The frame holds the
// frame count and the file size, which includes itself since the placeholder has the same size.
// Any failure discards the file instead of committing it.
bool Mp3Splicer::close(AtomicFile::Folder folder) {
    if (!file_) return false;
    QFile& out = file_->device();
    flush();
    const QByteArray info = mp3frames::infoFrame(format_, frames_, out.size());
    if (!writeFailed_ && (!out.seek(0) || out.write(info) != info.size())) writeFailed_ = true;
    pending_.clear();
    if (writeFailed_)
        file_->discard();
    else if (!file_->commit(folder))
        writeFailed_ = true;
    file_.reset();
    return !writeFailed_;
}

// Drops buffered bytes and the file without writing the Info frame or committing.
void Mp3Splicer::discard() {
    pending_.clear();
    file_.reset();
}
