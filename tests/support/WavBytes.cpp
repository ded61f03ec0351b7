/*
 * Builds the 44-byte RIFF/WAVE header followed by zeroed samples, little-endian as WAV requires.
 */
#include "support/WavBytes.h"

#include <QDataStream>
#include <QIODevice>

QByteArray silentWav(int milliseconds) {
    // The frame count truncates toward zero: 10 ms gives 441 frames, which is 1764 data bytes at 4
    // bytes per stereo 16-bit frame.
    const quint32 frames = 44100u * static_cast<quint32>(milliseconds) / 1000u;
    const quint32 dataBytes = frames * 4;
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    s << quint32(36 + dataBytes);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(2) << quint32(44100) << quint32(44100 * 4)
      << quint16(4) << quint16(16);
    s.writeRawData("data", 4);
    s << dataBytes;
    out.append(QByteArray(static_cast<qsizetype>(dataBytes), '\0'));
    return out;
}
