#pragma once

#include <QString>

// Config.ini in the program folder: every setting and the small progress stores.
// Nothing is cached: each read looks in the file and each write reaches the disk at once,
// through a temporary file renamed over the old one, so a crash never leaves half a file.
// Reads never fail (they give the caller's default); a write that fails is silently lost.
class Settings {
  public:
    explicit Settings(QString filePath);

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

    const QString& filePath() const { return filePath_; }

  private:
    QString filePath_;
};
