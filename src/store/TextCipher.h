#pragma once

#include "store/CodePage.h"

#include <QByteArray>
#include <QString>

// The cipher of the stored texts (DanCi, CiYi, JuZi, JuYi): the text in its code page, cut into
// 8-byte blocks padded with zero bytes, DES in electronic-codebook mode, written as upper-case
// hexadecimal. Deterministic, so equal texts give equal stored values.
namespace TextCipher {

// Folds a key string of any length into the 8-byte DES key: byte j is added to key byte
// (j + 1) mod 8, modulo 256.
QByteArray foldKey(const QByteArray& keyString);

// DES-ECB over whole blocks (the input is padded with zero bytes to a multiple of 8; an empty
// input becomes one zero block).
QByteArray encryptBlocks(const QByteArray& plain, const QByteArray& keyString);
QByteArray decryptBlocks(const QByteArray& cipher, const QByteArray& keyString);

QString encipher(const QString& text, CodePage page, const QByteArray& keyString);
// The same hexadecimal digits, as ASCII bytes in out (its room is kept for the next call).
void encipherTo(QStringView text, CodePage page, const QByteArray& keyString, QByteArray& out);
// Empty text for anything that is not a whole number of hexadecimal 8-byte blocks.
QString decipher(const QString& hex, CodePage page, const QByteArray& keyString);

}  // namespace TextCipher
