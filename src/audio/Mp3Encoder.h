#pragma once

#include "audio/Resampler.h"

#include <QtGlobal>
#include <memory>
#include <vector>

class QIODevice;
struct lame_global_struct;

// The MP3 the encoder makes: sample rate, constant bitrate in kbit/s and channel count.
struct Mp3Format {
    int rate = 44100;
    int kbps = 128;
    int channels = 2;
};

// LAME encoder writing constant-bitrate MP3 with a LAME "Info" tag to a seekable device.
// The input may change its rate and channel count between clips; it is converted to the
// output format first (mono is copied to both sides, other rates are resampled).
class Mp3Encoder {
  public:
    explicit Mp3Encoder(Mp3Format format);
    ~Mp3Encoder();
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;

    // An MP3 sample rate, a bitrate of that rate's MPEG version, and 1 or 2 channels.
    static bool isValid(const Mp3Format& format);

    // Starts the stream at the device's current position; false for an invalid format.
    bool start(QIODevice* out);
    // Sets the input format of the following write() calls (the output format by default).
    void setInputFormat(int rate, int channels);
    // Encodes interleaved float frames of the input format; false on a write error.
    bool write(const float* samples, qint64 frames);
    // Flushes the encoder and puts the final LAME tag in front of the stream.
    bool finish();

    const Mp3Format& format() const { return format_; }

  private:
    bool encode(const float* samples, qint64 frames);
    bool flushResampler();
    bool put(const unsigned char* bytes, int count);

    Mp3Format format_;
    lame_global_struct* lame_ = nullptr;
    QIODevice* out_ = nullptr;
    qint64 startPos_ = 0;
    int inRate_ = 0;
    int inChannels_ = 0;
    std::unique_ptr<Resampler> resampler_;
    std::vector<float> mixed_;
    std::vector<float> resampled_;
    std::vector<unsigned char> mp3_;
    bool ok_ = false;
};
