#include "core/Settings.h"

#include "core/IniText.h"

#include <QFile>
#include <QSaveFile>
#include <optional>

namespace {

IniText load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return IniText::parse(file.readAll());
}

std::optional<int> parseInteger(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

Settings::Settings(QString filePath) : filePath_(std::move(filePath)) {}

int Settings::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const auto text = load(filePath_).value(section, key);
    if (!text) return defaultValue;
    return parseInteger(*text).value_or(defaultValue);
}

bool Settings::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QString Settings::readString(const QString& section, const QString& key,
                             const QString& defaultValue) const {
    return load(filePath_).value(section, key).value_or(defaultValue);
}

void Settings::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void Settings::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void Settings::writeString(const QString& section, const QString& key, const QString& value) {
    // A file without write permission keeps its values (checked by its mode bits, so this holds
    // for an administrator too, as the read-only attribute does).
    constexpr auto kWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (QFile::exists(filePath_) && !(QFile::permissions(filePath_) & kWrite)) return;
    IniText ini = load(filePath_);
    if (ini.value(section, key) == value) return;
    ini.setValue(section, key, value);
    QSaveFile out(filePath_);
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write(ini.toBytes());
    out.commit();
}
