#pragma once

#include <QByteArrayView>
#include <QString>

// UTF-8 bytes as text in one pass that also checks them (RFC 3629: no overlong forms, surrogates
// or code points past U+10FFFF): *valid false, and Qt's replacement characters, for bytes that
// are no valid UTF-8. A leading U+FEFF is a character like any other (Qt's own decoder drops
// it). The text is allocated at its size: the thousands of cells of a sheet take no room they do
// not use (Qt's own decoder keeps room for one character a byte).
QString decodeUtf8(QByteArrayView bytes, bool* valid);
