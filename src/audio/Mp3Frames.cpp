/*
 * Reads and builds MPEG audio Layer III frame headers so an MP3 stream can be copied frame by
 * frame into another of the same format. parseHeader turns four header bytes into version, rate,
 * bitrate, channel mode and frame size. sameFormatSpan uses it to skip a leading ID3v2 tag and any
 * Xing/Info/VBRI frame, taking LAME delay and padding from the latter. It then walks the frames
 * while each matches the target format. frameHeader, frameSize and samplesPerFrame derive the same
 * facts from an Mp3Format, and infoFrame combines them into a tag frame holding frame and byte
 * counts.
 */
#include "audio/Mp3Frames.h"

#include <array>
#include <cstring>

namespace mp3frames {

namespace {

// Bitrates indexed by the header's 4-bit field. Indexes 0 and 15 hold 0 and are refused by
// parseHeader.
constexpr std::array<int, 16> kMpeg1Kbps{0,   32,  40,  48,  56,  64,  80,  96,
                                         112, 128, 160, 192, 224, 256, 320, 0};
constexpr std::array<int, 16> kMpeg2Kbps{0,  8,  16, 24,  32,  40,  48,  56,
                                         64, 80, 96, 112, 128, 144, 160, 0};
// Rates indexed by the header's 2-bit field, in header order; index 3 is refused. This order
// differs from Mp3Encoder's lists, so frameHeader looks indexes up here.
constexpr std::array<int, 3> kMpeg1Rates{44100, 48000, 32000};
constexpr std::array<int, 3> kMpeg2Rates{22050, 24000, 16000};
constexpr std::array<int, 3> kMpeg25Rates{11025, 12000, 8000};

// Big-endian, as the Info tag stores its counts.
void putWord(unsigned char* p, quint32 v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// An ID3v2 tag at the start: its whole size, footer included.
qsizetype id3v2Size(QByteArrayView s) {
    // The size field is four 7-bit bytes. For example, 00 00 02 01 gives 2*128+1 = 257, so the tag
    // spans 267 bytes, or 277 when flag bit 0x10 announces a footer.
    if (s.size() < 10 || std::memcmp(s.data(), "ID3", 3) != 0) return 0;
    const auto* h = reinterpret_cast<const unsigned char*>(s.data());
    const qsizetype size = (qsizetype(h[6] & 0x7f) << 21) | (qsizetype(h[7] & 0x7f) << 14) |
                           (qsizetype(h[8] & 0x7f) << 7) | qsizetype(h[9] & 0x7f);
    return 10 + size + ((h[5] & 0x10) ? 10 : 0);
}

bool hasTagAt(QByteArrayView s, qsizetype at, const char* id) {
    const qsizetype n = qsizetype(std::strlen(id));
    // False rather than reading past the data when id does not fit at at.
    return at >= 0 && at + n <= s.size() && std::memcmp(s.data() + at, id, size_t(n)) == 0;
}

// The first frame carries no audio when it holds a Xing/Info tag after its side information
// (with or without a CRC) or a VBRI tag at its fixed place.
bool isTagFrame(QByteArrayView s, qsizetype at, const Header& h) {
    // side is where a tag starts after header and side information. side + 2 allows for a 2-byte
    // CRC, and VBRI sits 36 bytes into the frame.
    const qsizetype side = at + 4 + h.sideInfoSize;
    return hasTagAt(s, side, "Xing") || hasTagAt(s, side, "Info") ||
           hasTagAt(s, side + 2, "Xing") || hasTagAt(s, side + 2, "Info") ||
           hasTagAt(s, at + 36, "VBRI");
}

// What may follow the last frame of a file: tags, not damage.
bool isTrailer(QByteArrayView s, qsizetype at) {
    // ID3v1, APE and Lyrics3 markers.
    return hasTagAt(s, at, "TAG") || hasTagAt(s, at, "APETAGEX") || hasTagAt(s, at, "LYRICS");
}

quint32 wordAt(const unsigned char* p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// The encoder delay + end padding of a LAME tag after a Xing/Info tag at `tag`; 0 without one.
qint64 lameSurplus(QByteArrayView s, qsizetype tag) {
    // Each flag bit adds one optional field before the encoder string. The fields are 4 bytes of
    // frame count, 4 of byte count, a 100-byte seek table and 4 of quality.
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    if (tag + 8 > s.size()) return 0;
    const quint32 flags = wordAt(b + tag + 4);
    qsizetype at = tag + 8;
    if (flags & 1) at += 4;    // frames
    if (flags & 2) at += 4;    // bytes
    if (flags & 4) at += 100;  // seek table
    if (flags & 8) at += 4;    // quality
    // The 24 bytes checked cover the encoder string through the three delay/padding bytes at
    // offsets 21 to 23.
    if (at + 24 > s.size()) return 0;
    if (!hasTagAt(s, at, "LAME") && !hasTagAt(s, at, "Lavc") && !hasTagAt(s, at, "Lavf")) return 0;
    const unsigned char* d = b + at + 21;
    // Two 12-bit values. Bytes 24 01 F0 give delay 0x240 = 576 and padding 0x1F0 = 496, a surplus
    // of 1072 samples.
    const int delay = (d[0] << 4) | (d[1] >> 4);
    const int padding = ((d[1] & 0x0F) << 8) | d[2];
    return delay + padding;
}

// Only MPEG-1 frames at the exact rate and bitrate pass. Dual channel never passes; stereo or
// joint stereo pass for two channels, mono for one.
bool matches(const Header& h, const Mp3Format& f) {
    if (h.version != 1 || h.rate != f.rate || h.kbps != f.kbps) return false;
    return f.channels == 1 ? h.channelMode == 3 : (h.channelMode == 0 || h.channelMode == 1);
}

int indexOf(const auto& values, int v) {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == v) return int(i);
    return -1;
}

}  // namespace

std::optional<Header> parseHeader(const unsigned char* p) {
    // The first 11 bits must be the frame sync.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    const int versionBits = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    // Refuses the reserved version, every layer but III, free-format and reserved bitrates, and
    // the reserved rate index.
    if (versionBits == 1 || layerBits != 1 || bitrateIndex == 0 || bitrateIndex == 15 ||
        rateIndex == 3)
        return std::nullopt;
    Header h;
    // Version bits 3, 2 and 0 map to MPEG-1, 2 and 2.5.
    h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    const bool mpeg1 = h.version == 1;
    h.kbps = mpeg1 ? kMpeg1Kbps[size_t(bitrateIndex)] : kMpeg2Kbps[size_t(bitrateIndex)];
    h.rate = mpeg1 ? kMpeg1Rates[size_t(rateIndex)]
                   : (h.version == 2 ? kMpeg2Rates : kMpeg25Rates)[size_t(rateIndex)];
    h.padding = (p[2] >> 1) & 1;
    h.channelMode = p[3] >> 6;
    h.samplesPerFrame = mpeg1 ? 1152 : 576;
    // At 128 kbps and 44100 Hz, 144000*128/44100 gives 417 by integer division, or 418 with the
    // padding byte. Frames of the lower versions hold half as many samples, hence 72000.
    h.size = (mpeg1 ? 144000 : 72000) * h.kbps / h.rate + (h.padding ? 1 : 0);
    const bool mono = h.channelMode == 3;
    h.sideInfoSize = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return h;
}

// An ID3v2 size reaching past the data leaves no room for a header and yields nullopt.
std::optional<AudioSpan> sameFormatSpan(QByteArrayView s, const Mp3Format& format) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
    qsizetype at = id3v2Size(s);
    if (at + 4 > s.size()) return std::nullopt;
    const auto first = parseHeader(bytes + at);
    if (!first) return std::nullopt;
    qint64 surplus = 0;
    // The tag frame is skipped and not counted, and its LAME delay and padding become the span's
    // surplus.
    if (isTagFrame(s, at, *first)) {
        const qsizetype side = at + 4 + first->sideInfoSize;
        const qsizetype tag =
            hasTagAt(s, side, "Xing") || hasTagAt(s, side, "Info") ? side : side + 2;
        surplus = lameSurplus(s, tag);
        at += first->size;
    }
    AudioSpan span{at, at, 0, surplus};
    // Frames must follow back to back. A position without a header fails the whole stream unless a
    // trailer tag starts there.
    while (at + 4 <= s.size()) {
        const auto h = parseHeader(bytes + at);
        if (!h) {
            if (isTrailer(s, at)) break;
            return std::nullopt;
        }
        if (!matches(*h, format)) return std::nullopt;
        // A truncated last frame stops the walk, so the span ends before it.
        if (at + h->size > s.size()) break;  // a cut last frame is left out
        at += h->size;
        span.end = at;
        ++span.frames;
    }
    // A stream without one whole frame needs decoding.
    if (span.frames == 0) return std::nullopt;
    return span;
}

QByteArray frameHeader(const Mp3Format& f) {
    const bool mpeg1 = indexOf(kMpeg1Rates, f.rate) >= 0;
    const bool mpeg2 = indexOf(kMpeg2Rates, f.rate) >= 0;
    // Version bits 3 for MPEG-1 rates, 2 for MPEG-2 and 0 for MPEG-2.5, the reverse of
    // parseHeader's mapping.
    const int versionBits = mpeg1 ? 3 : mpeg2 ? 2 : 0;
    const int rateIndex = mpeg1   ? indexOf(kMpeg1Rates, f.rate)
                          : mpeg2 ? indexOf(kMpeg2Rates, f.rate)
                                  : indexOf(kMpeg25Rates, f.rate);
    const int bitrateIndex = indexOf(mpeg1 ? kMpeg1Kbps : kMpeg2Kbps, f.kbps);
    QByteArray h(4, '\0');
    h[0] = char(0xFF);
    h[1] = char(0xE0 | (versionBits << 3) | (1 << 1) | 1);  // Layer III, no CRC
    h[2] = char((bitrateIndex << 4) | (rateIndex << 2));
    h[3] = char(((f.channels == 1 ? 3 : 1) << 6) | 0x04);  // original
    return h;
}

// Unpadded size, such as 417 bytes at 128 kbps and 44100 Hz.
int frameSize(const Mp3Format& f) {
    return (indexOf(kMpeg1Rates, f.rate) >= 0 ? 144000 : 72000) * f.kbps / f.rate;
}

int samplesPerFrame(const Mp3Format& f) {
    return indexOf(kMpeg1Rates, f.rate) >= 0 ? 1152 : 576;
}

// Bytes past the header and the tag fields stay zero. The tag sits right after the side
// information, where isTagFrame looks for it.
QByteArray infoFrame(const Mp3Format& format, qint64 audioFrames, qint64 streamBytes) {
    QByteArray frame(frameSize(format), '\0');
    const QByteArray header = frameHeader(format);
    std::memcpy(frame.data(), header.constData(), 4);
    const auto h = parseHeader(reinterpret_cast<const unsigned char*>(header.constData()));
    // 32 is the MPEG-1 stereo side information size, used if the built header does not parse.
    auto* tag = reinterpret_cast<unsigned char*>(frame.data()) + 4 + (h ? h->sideInfoSize : 32);
    std::memcpy(tag, "Info", 4);
    // After "Info" come three 4-byte big-endian words: flags, frame count, byte count.
    putWord(tag + 4, 0x3);  // frame and byte counts present
    putWord(tag + 8, quint32(audioFrames));
    putWord(tag + 12, quint32(streamBytes));
    return frame;
}

}  // namespace mp3frames
