#pragma once

#include <QByteArray>
#include <QString>

// Text files the learner may bring from another machine (Config.ini written by a Chinese
// Windows) are UTF-8 or the legacy Chinese code page. GB18030 is read for the latter: it has the
// same bytes as GBK for every GBK character.
namespace TextEncoding {

bool isUtf8(const QByteArray& bytes);

// GB18030 bytes as text. A byte that starts no valid sequence becomes the character of the same
// number (Latin-1), so nothing that was there turns into U+FFFD.
QString fromGb18030(const QByteArray& bytes);

// UTF-8 when the bytes are valid UTF-8, else GB18030 as above.
QString decodeUtf8OrGb18030(const QByteArray& bytes);

}  // namespace TextEncoding
