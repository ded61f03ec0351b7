#pragma once

#include "store/TextCipher.h"

#include <QByteArray>
#include <QString>

// The shared database password and the two field keys. They are settings (section "Store") whose
// defaults are the values the installed course was built with.
namespace StoreKeys {

QByteArray databasePassword();
QByteArray wordKey();
QByteArray sentenceKey();

// The enciphered text fields and how each is stored.
enum class Field { DanCi, CiYi, JuZi, JuYi };

QString encipher(Field field, const QString& text);
QString decipher(Field field, const QString& hex);

}  // namespace StoreKeys
