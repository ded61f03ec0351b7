#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The two encodings of the lyric file: UTF-8 with a byte-order mark, or code page 850 where
// every character it lacks becomes "?".
enum class LyricEncoding { Utf8Bom = 0, CodePage850 = 1 };

// An LRC lyric file of a listening file: a header naming lesson and book, one timed line per
// Spanish clip and closing lines one second apart after the end. The maker's web address, when
// there is one, is a header line and the last closing line.
class LyricSheet {
  public:
    // precise: stamps carry hundredths of a second.
    LyricSheet(const QString& lesson, const QString& book, const QString& makerAddress = {},
               bool precise = false);

    // "[mm:ss]", or "[mm:ss.xx]" when precise, with the minutes counted from the start (an hour
    // and a quarter is "[75:00]"), so players keep the lines of long files in order.
    static QString stamp(qint64 ms, bool precise = false);

    void addLine(qint64 ms, const QString& text);
    // The closing lines, stamped one, two and three seconds after endMs.
    void close(qint64 endMs);

    const QStringList& lines() const { return lines_; }
    // The file's bytes: lines ended with CR LF, the last one too.
    QByteArray bytes(LyricEncoding encoding) const;
    // Writes the file through a temporary one; false when it cannot be written.
    bool save(const QString& path, LyricEncoding encoding) const;

  private:
    QString maker_;
    bool precise_ = false;
    QStringList lines_;
};
