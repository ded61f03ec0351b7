#include "core/Settings.h"

#include "core/AtomicFile.h"
#include "core/Dialogs.h"
#include "core/IniText.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <atomic>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace {

// What tells one version of the file from another without reading it. A write by rename gives
// a new inode, so even a rewrite of the same size within one clock tick is seen.
struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};

    static Stamp of(const struct stat& s) {
        return {true, s.st_dev, s.st_ino, s.st_size, s.st_mtim, s.st_ctim};
    }
    static Stamp ofPath(const QString& path) {
        struct stat s {};
        if (::stat(QFile::encodeName(path).constData(), &s) != 0 || !S_ISREG(s.st_mode)) return {};
        return of(s);
    }
    bool operator==(const Stamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
               ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

std::optional<int> parseInteger(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

QString setAsideText(const QString& path, qint64 size, bool moved) {
    const QString mb = QString::number(double(size) / (1024 * 1024), 'f', 1);
    QString text = QStringLiteral("设置文件“%1”过大（%2 MB），无法使用。").arg(path, mb);
    text += moved ? QStringLiteral("已把它改名为 %1.bad 保留，程序改用新的设置文件。")
                        .arg(QFileInfo(path).fileName())
                  : QStringLiteral("本次运行不读取也不改写它，设置不会被保存。");
    return text;
}

// On the GUI thread, also when the file was first read on another thread.
void show(const QString& text) {
    Dialogs::showFromAnyThread(
        {QStringLiteral("提示"), text, Dialogs::Icon::Warning, Dialogs::Ok, false});
}

}  // namespace

// Reads may come from catalogue workers too (the store's keys), hence the lock.
struct Settings::State {
    QMutex mutex;
    IniText ini;
    QHash<QString, QString> values;  // ini.index(): a read is one lookup
    Stamp stamp;
    bool loaded = false;
    bool frozen = false;  // an oversized file that could not be set aside: never overwrite it
    bool told = false;
    // Said once the lock is released: a message box runs an event loop whose handlers read
    // settings.
    QString untold;
    std::atomic<bool> hasUntold{false};

    // Brings the text up to date with the file.
    void refresh(const QString& path) {
        const Stamp now = Stamp::ofPath(path);
        if (loaded && now == stamp) return;
        loaded = true;
        ini = {};
        values.clear();
        stamp = now;
        frozen = false;
        if (!now.exists) return;
        if (now.size > kMaxFileSize) {
            setAside(path, now.size);
            return;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return;
        ini = IniText::parse(file.readAll());
        values = ini.index();
        struct stat s {};
        if (::fstat(file.handle(), &s) == 0) stamp = Stamp::of(s);
    }

    std::optional<QString> value(const QString& path, const QString& section, const QString& key) {
        refresh(path);
        const auto it = values.constFind(IniText::indexKey(section, key));
        if (it == values.constEnd()) return std::nullopt;
        return *it;
    }

    void setAside(const QString& path, qint64 size) {
        const QString bad = path + QStringLiteral(".bad");
        QFile::remove(bad);
        const bool moved = QFile::rename(path, bad);
        frozen = !moved;
        stamp = Stamp::ofPath(path);
        if (told) return;
        told = true;
        untold = setAsideText(path, size, moved);
        hasUntold = true;
    }

    // Call without the lock.
    void tellUntold() {
        if (!hasUntold) return;
        QString text;
        {
            QMutexLocker lock(&mutex);
            text = std::exchange(untold, QString());
            hasUntold = false;
        }
        if (!text.isEmpty()) show(text);
    }
};

Settings::Settings(QString filePath)
    : filePath_(std::move(filePath)), state_(std::make_unique<State>()) {}

Settings::~Settings() = default;

int Settings::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const QString text = readString(section, key, QString());
    return parseInteger(text).value_or(defaultValue);
}

bool Settings::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QString Settings::readString(const QString& section, const QString& key,
                             const QString& defaultValue) const {
    std::optional<QString> text;
    {
        QMutexLocker lock(&state_->mutex);
        text = state_->value(filePath_, section, key);
    }
    state_->tellUntold();
    return text.value_or(defaultValue);
}

void Settings::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void Settings::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void Settings::writeString(const QString& section, const QString& key, const QString& value) {
    write(section, {{key, value}});
    state_->tellUntold();
}

void Settings::writeIntegers(const QString& section, const QList<std::pair<QString, int>>& values) {
    Values texts;
    for (const auto& [key, value] : values) texts.append({key, QString::number(value)});
    write(section, texts);
    state_->tellUntold();
}

void Settings::write(const QString& section, const Values& values) {
    QMutexLocker lock(&state_->mutex);
    State& state = *state_;
    if (state.frozen) return;
    bool same = true;
    for (const auto& [key, value] : values)
        same = same && state.value(filePath_, section, key) == value;
    if (same) return;
    // A file without write permission keeps its values (checked by its mode bits, so this holds
    // for an administrator too, as the read-only attribute does).
    constexpr auto kWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (state.stamp.exists && !(QFile::permissions(filePath_) & kWrite)) return;
    IniText changed = state.ini;
    for (const auto& [key, value] : values) changed.setValue(section, key, value);
    if (!writeFileAtomically(filePath_, changed.toBytes())) return;
    state.ini = std::move(changed);
    for (const auto& [key, value] : values)
        state.values.insert(IniText::indexKey(section, key), state.ini.value(section, key).value());
    state.stamp = Stamp::ofPath(filePath_);
}
