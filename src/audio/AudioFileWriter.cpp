/*
 * Encodes PCM into an MP3 file written through an AtomicFile. setMp3Parameters fixes the output
 * format, create opens the file and starts the encoder, and setInputFormat, writeBlock and write
 * feed it frames. close finishes the encoder before committing the file, or discards the file if
 * any step failed. encodeMp3 runs the same encoder into a memory buffer.
 */
#include "audio/AudioFileWriter.h"

#include "core/AtomicFile.h"

#include <QBuffer>

AudioFileWriter::AudioFileWriter() = default;

AudioFileWriter::~AudioFileWriter() {
    close();
}

void AudioFileWriter::setMp3Parameters(int rate, int kbps, int channels) {
    format_ = Mp3Format{rate, kbps, channels};
}

bool AudioFileWriter::create(const QString& path) {
    // Finishes any file still open, so create can be called again on the same writer.
    close();
    error_ = true;
    if (!Mp3Encoder::isValid(format_)) return false;
    auto file = std::make_unique<AtomicFile>(path);
    if (!file->open()) return false;
    auto encoder = std::make_unique<Mp3Encoder>(format_);
    if (!encoder->start(&file->device())) return false;
    file_ = std::move(file);
    encoder_ = std::move(encoder);
    inChannels_ = format_.channels;
    error_ = false;
    return true;
}

void AudioFileWriter::setInputFormat(int rate, int channels) {
    if (!encoder_ || rate <= 0 || channels <= 0) return;
    inChannels_ = channels;
    encoder_->setInputFormat(rate, channels);
}

bool AudioFileWriter::writeBlock(const QByteArray& pcm16) {
    if (!encoder_) return false;
    pcm::fromInt16(pcm16, scratch_);
    // Samples become frames through the input channel count: 4096 bytes of stereo give 2048
    // samples, which make 1024 frames.
    const qint64 frames = qint64(scratch_.size()) / inChannels_;
    if (!encoder_->write(scratch_.data(), frames)) error_ = true;
    return !error_;
}

bool AudioFileWriter::write(const Pcm& pcm) {
    if (!encoder_) return false;
    setInputFormat(pcm.rate, pcm.channels);
    if (!encoder_->write(pcm.samples.data(), pcm.frames())) error_ = true;
    return !error_;
}

void AudioFileWriter::close() {
    if (!encoder_) return;
    // The encoder must finish before the commit so the file's last bytes are written; a failure
    // here also sends the file to discard.
    if (!encoder_->finish()) error_ = true;
    encoder_.reset();
    if (error_)
        file_->discard();
    else if (!file_->commit())
        error_ = true;
    file_.reset();
}

void AudioFileWriter::discard() {
    encoder_.reset();
    file_.reset();
}

QByteArray encodeMp3(const Pcm& pcm, int kbps, int rate, int channels) {
    if (pcm.isEmpty() || pcm.rate <= 0) return {};
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    Mp3Encoder encoder(Mp3Format{rate, kbps, channels});
    if (!encoder.start(&buffer)) return {};
    encoder.setInputFormat(pcm.rate, pcm.channels);
    if (!encoder.write(pcm.samples.data(), pcm.frames()) || !encoder.finish()) return {};
    return buffer.data();
}
