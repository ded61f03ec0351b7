/*
 * Supplies the database password and the field keys from settings in section "Store", with
 * built-in defaults, and routes each field to its key and code page. DanCi and CiYi use the word
 * key and JuZi and JuYi the sentence key, while DanCi and JuZi are stored on the Western page and
 * CiYi and JuYi on the Chinese page.
 */
#include "store/StoreKeys.h"

#include "core/Settings.h"

namespace {

const char* kPassword = "Vq#Spanish.4";
const char* kWordKey = "Zelkon-VqSpanish-DanCi";
const char* kSentenceKey = "Zelkon-VqSpanish-JuZi";

// The setting is read as text with the built-in value as its fallback, and is then handed on as
// UTF-8 bytes.
QByteArray setting(const Settings& settings, const char* key, const char* builtIn) {
    return settings
        .readString(QStringLiteral("Store"), QLatin1String(key), QString::fromLatin1(builtIn))
        .toUtf8();
}

const QByteArray& keyOf(StoreKeys::Field field, const StoreKeys::FieldKeys& keys) {
    const bool word = field == StoreKeys::Field::DanCi || field == StoreKeys::Field::CiYi;
    return word ? keys.word : keys.sentence;
}

CodePage pageOf(StoreKeys::Field field) {
    const bool spanish = field == StoreKeys::Field::DanCi || field == StoreKeys::Field::JuZi;
    return spanish ? CodePage::Western1252 : CodePage::Chinese;
}

}  // namespace

namespace StoreKeys {

QByteArray databasePassword(const Settings& settings) {
    return setting(settings, "Password", kPassword);
}

FieldKeys FieldKeys::builtIn() {
    return {kWordKey, kSentenceKey};
}

FieldKeys FieldKeys::from(const Settings& settings) {
    // Each key is read from settings once per call, so callers keep the returned keys instead of
    // calling again.
    return {setting(settings, "WordKey", kWordKey), setting(settings, "SentenceKey", kSentenceKey)};
}

QString encipher(Field field, const QString& text, const FieldKeys& keys) {
    return TextCipher::encipher(text, pageOf(field), keyOf(field, keys));
}

void encipherTo(Field field, QStringView text, const FieldKeys& keys, QByteArray& out) {
    TextCipher::encipherTo(text, pageOf(field), keyOf(field, keys), out);
}

QString decipher(Field field, const QString& hex, const FieldKeys& keys) {
    return TextCipher::decipher(hex, pageOf(field), keyOf(field, keys));
}

}  // namespace StoreKeys
