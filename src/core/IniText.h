#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The text of an INI file: "[Section]" lines open sections, "key=value" lines hold values.
// Section and key names match without regard to case; where a name occurs twice the first
// one counts. Lines that are neither are kept untouched and otherwise ignored.
class IniText {
  public:
    IniText() = default;
    // UTF-8 text, or GB18030 when the bytes are not valid UTF-8 (a file from a Chinese
    // Windows); a byte-order mark and CR LF line ends are accepted.
    static IniText parse(const QByteArray& bytes);

    std::optional<QString> value(const QString& section, const QString& key) const;
    // Sets the first matching key, or adds it (and the section) when missing.
    void setValue(const QString& section, const QString& key, const QString& value);

    // Every value that value() finds, under indexKey(section, key): one pass, for readers that
    // look up many values in a large text.
    QHash<QString, QString> index() const;
    static QString indexKey(const QString& section, const QString& key);

    // UTF-8 without a byte-order mark, keeping the line ends the text came with.
    QByteArray toBytes() const;

  private:
    struct Span {
        int header = -1;  // index of the "[Section]" line
        int end = 0;      // one past the section's last line
    };
    std::optional<Span> findSection(const QString& section) const;
    int findKey(const Span& span, const QString& key) const;

    QStringList lines_;
    QString eol_ = QStringLiteral("\r\n");
};
