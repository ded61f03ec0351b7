#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The single-byte code pages of the stored texts. Spanish text is Windows-1252; Chinese text is
// GB18030, which has the same bytes as code page 936 for every GBK character and can also hold
// the Spanish letters that 936 lacks.
enum class CodePage { Western1252, Chinese };

// Characters without a mapping become '?'.
QByteArray encodeText(const QString& text, CodePage page);
// The text's bytes in the code page are its characters as Latin-1: no converter is needed.
bool encodesAsLatin1(QStringView text, CodePage page);
// Bytes without a mapping become '?'.
QString decodeText(QByteArrayView bytes, CodePage page);
