#pragma once

#include "audio/Mp3Encoder.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <optional>

// MPEG audio Layer III frame layout: just enough to copy the audio frames of a stream into
// another stream of the same format without decoding them.
namespace mp3frames {

struct Header {
    int version = 0;  // 1 = MPEG-1, 2 = MPEG-2, 25 = MPEG-2.5
    int kbps = 0;
    int rate = 0;
    int channelMode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    bool padding = false;
    int size = 0;             // bytes of the whole frame, header included
    int samplesPerFrame = 0;  // 1152 for MPEG-1, 576 otherwise
    int sideInfoSize = 0;
};

// The Layer III header at p (4 bytes); nullopt for anything else, free format included.
std::optional<Header> parseHeader(const unsigned char* p);

// Where a stream's audio frames lie: after an ID3v2 tag and the Xing/Info/VBRI frame an
// encoder puts first, up to the last whole frame.
struct AudioSpan {
    qsizetype begin = 0;
    qsizetype end = 0;
    qint64 frames = 0;
    // Samples of the frames that are not the stream's sound: the encoder's delay and end
    // padding its LAME tag names (0 without a tag).
    qint64 surplus = 0;
};

// The span when every frame of the stream is MPEG-1 Layer III at exactly the format's rate
// and bitrate, two channels (stereo or joint) or one as the format says, frames following
// each other without a gap; an ID3v1/APE tag or a cut last frame after them is left out.
// nullopt when the stream needs decoding instead.
std::optional<AudioSpan> sameFormatSpan(QByteArrayView stream, const Mp3Format& format);

// The header bytes of an unpadded frame of the format (joint stereo for two channels).
QByteArray frameHeader(const Mp3Format& format);
int frameSize(const Mp3Format& format);
int samplesPerFrame(const Mp3Format& format);

// A silent frame carrying a CBR "Info" tag with the count of audio frames after it and the
// byte count of the stream (this frame included), so players know the length at once.
QByteArray infoFrame(const Mp3Format& format, qint64 audioFrames, qint64 streamBytes);

}  // namespace mp3frames
