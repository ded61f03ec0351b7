#include "store/StoreKeys.h"

#include "core/Settings.h"

namespace {

QByteArray setting(const char* key, const char* builtIn) {
    const QString fallback = QString::fromLatin1(builtIn);
    const Settings* settings = Settings::instance();
    const QString value =
        settings ? settings->readString(QStringLiteral("Store"), QLatin1String(key), fallback)
                 : fallback;
    return value.toUtf8();
}

QByteArray keyOf(StoreKeys::Field field) {
    const bool word = field == StoreKeys::Field::DanCi || field == StoreKeys::Field::CiYi;
    return word ? StoreKeys::wordKey() : StoreKeys::sentenceKey();
}

CodePage pageOf(StoreKeys::Field field) {
    const bool spanish = field == StoreKeys::Field::DanCi || field == StoreKeys::Field::JuZi;
    return spanish ? CodePage::Western1252 : CodePage::Chinese;
}

}  // namespace

namespace StoreKeys {

QByteArray databasePassword() {
    return setting("Password", "Vq#Spanish.4");
}
QByteArray wordKey() {
    return setting("WordKey", "Zelkon-VqSpanish-DanCi");
}
QByteArray sentenceKey() {
    return setting("SentenceKey", "Zelkon-VqSpanish-JuZi");
}

QString encipher(Field field, const QString& text) {
    return TextCipher::encipher(text, pageOf(field), keyOf(field));
}

QString decipher(Field field, const QString& hex) {
    return TextCipher::decipher(hex, pageOf(field), keyOf(field));
}

}  // namespace StoreKeys
