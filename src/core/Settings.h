#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <utility>

// Config.ini: every setting and the small progress stores.
// Every read sees the file as it is on disk: the text is parsed once and parsed again only when
// the file changed (its size, time or identity), so reads cost a stat, not a parse. Each write
// reaches the disk at once, through a temporary file renamed over the old one, so a crash never
// leaves half a file. Reads never fail (they give the caller's default); a write that fails is
// silently lost. A file from another machine in the legacy Chinese code page is read as GB18030
// and written back as UTF-8. A file larger than kMaxFileSize is set aside as Config.ini.bad,
// said once, and a fresh one starts.
class Settings {
  public:
    explicit Settings(QString filePath);
    ~Settings();

    // Missing key, empty value or text that is not a number gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // Read as an integer with default 1 or 0; any value other than 0 is true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // Missing key gives the default; an empty value is returned as empty.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;

    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeString(const QString& section, const QString& key, const QString& value);
    // Several keys of one section in one write of the file: a crash keeps all or none of them.
    void writeIntegers(const QString& section, const QList<std::pair<QString, int>>& values);

    const QString& filePath() const { return filePath_; }

    // Far above any real settings file (a few KB), far below what would stall the window.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

  private:
    struct State;
    using Values = QList<std::pair<QString, QString>>;
    void write(const QString& section, const Values& values);
    QString filePath_;
    std::unique_ptr<State> state_;
};
