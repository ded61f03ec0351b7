#pragma once

#include "store/TextCipher.h"

#include <QByteArray>
#include <QString>

class Settings;

// The shared database password and the two field keys. They are settings (section "Store") whose
// defaults are the values the installed course was built with. They are read on the GUI thread
// once where they are needed and handed on as values (workers never read Config.ini).
namespace StoreKeys {

QByteArray databasePassword(const Settings& settings);

// The enciphered text fields and how each is stored.
enum class Field { DanCi, CiYi, JuZi, JuYi };

struct FieldKeys {
    QByteArray word;
    QByteArray sentence;
    // The built-in keys.
    static FieldKeys builtIn();
    // The keys of Config.ini (one read per key).
    static FieldKeys from(const Settings& settings);
};

// Without keys: the built-in ones (the course builder and its checks).
QString encipher(Field field, const QString& text, const FieldKeys& keys = FieldKeys::builtIn());
QString decipher(Field field, const QString& hex, const FieldKeys& keys = FieldKeys::builtIn());
// The stored value as ASCII bytes in out (an import writes thousands without a text each).
void encipherTo(Field field, QStringView text, const FieldKeys& keys, QByteArray& out);

}  // namespace StoreKeys
