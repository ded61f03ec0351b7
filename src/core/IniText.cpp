/*
 * Holds an INI file as its list of lines, so setValue() changes only the line it touches and
 * toBytes() writes everything else back as it came. findSection() and findKey() locate the first
 * matching section and key, case-insensitively. value() and setValue() build on them, and index()
 * gives the same first-match answers in a single pass.
 */
#include "core/IniText.h"

#include "core/TextEncoding.h"

#include <QSet>

namespace {

// After trimming, a header starts with '[' and contains ']'. The name is the trimmed text between
// them, so "[ Voice ] ;x" gives "Voice" and "[]" gives an empty name.
bool isHeader(const QString& line, QString* name = nullptr) {
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith('[')) return false;
    const int close = t.indexOf(']');
    if (close < 0) return false;
    if (name) *name = t.mid(1, close - 1).trimmed();
    return true;
}

// No '=' or '=' first means no key. A key that trims to empty, or starts with ';' as in ";a=b", is
// a comment or noise, not a key.
bool splitKey(const QString& line, QString* key, QString* value) {
    const int eq = line.indexOf('=');
    if (eq <= 0) return false;
    *key = line.left(eq).trimmed();
    if (key->isEmpty() || key->startsWith(';')) return false;
    if (value) *value = line.mid(eq + 1).trimmed();
    return true;
}

}  // namespace

IniText IniText::parse(const QByteArray& bytes) {
    IniText ini;
    // The byte-order mark is dropped, and toBytes() never writes one back.
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    QString text = TextEncoding::decodeUtf8OrGb18030(bom ? bytes.mid(3) : bytes);
    // LF is kept only when the text has LF and no CR LF. Empty or single-line text keeps the
    // default CR LF.
    if (!text.contains("\r\n") && text.contains('\n')) ini.eol_ = QStringLiteral("\n");
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    ini.lines_ = text.split('\n');
    // A final line end leaves an empty last item. Dropping it lets toBytes(), which ends every
    // line with eol_, reproduce that line end exactly.
    if (!ini.lines_.isEmpty() && ini.lines_.last().isEmpty()) ini.lines_.removeLast();
    return ini;
}

std::optional<IniText::Span> IniText::findSection(const QString& section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        QString name;
        if (!isHeader(lines_[i], &name) || name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        // The span ends at the next header or at the end of the text. Only the first section of
        // the name is ever returned.
        Span span{i, i + 1};
        while (span.end < lines_.size() && !isHeader(lines_[span.end])) ++span.end;
        return span;
    }
    return std::nullopt;
}

int IniText::findKey(const Span& span, const QString& key) const {
    for (int i = span.header + 1; i < span.end; ++i) {
        QString name;
        if (splitKey(lines_[i], &name, nullptr) && name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> IniText::value(const QString& section, const QString& key) const {
    const auto span = findSection(section);
    if (!span) return std::nullopt;
    const int at = findKey(*span, key);
    if (at < 0) return std::nullopt;
    QString name, value;
    splitKey(lines_[at], &name, &value);
    return value;
}

void IniText::setValue(const QString& section, const QString& key, const QString& value) {
    QString flat = value;
    flat.replace('\r', ' ').replace('\n', ' ');  // a value never spans lines
    const QString line = key + '=' + flat;
    const auto span = findSection(section);
    if (!span) {
        // A new section at the end is separated by one blank line, unless the text is empty or
        // already ends blank.
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty()) lines_.append(QString());
        lines_.append('[' + section + ']');
        lines_.append(line);
        return;
    }
    const int at = findKey(*span, key);
    if (at >= 0) {
        lines_[at] = line;
        return;
    }
    // The key goes in before the section's trailing blank lines. With the header at 0, keys at 1
    // and 2, a blank line at 3 and the next header at 4, end is 4 and insert becomes 3.
    int insert = span->end;
    while (insert > span->header + 1 && lines_[insert - 1].trimmed().isEmpty()) --insert;
    lines_.insert(insert, line);
}

// Case-folded to match the case-insensitive lookups. '\n' cannot occur in a parsed name, so the
// pair cannot collide.
QString IniText::indexKey(const QString& section, const QString& key) {
    return section.toCaseFolded() + QChar('\n') + key.toCaseFolded();
}

QHash<QString, QString> IniText::index() const {
    QHash<QString, QString> values;
    QSet<QString> sections;
    QString section;
    // Lines before the first header are never counted, and value() cannot reach them either.
    bool counts = false;  // inside the first section of its name
    for (const QString& line : lines_) {
        QString name, value;
        if (isHeader(line, &name)) {
            section = name;
            // A repeated section name switches counting off, matching findSection(), which sees
            // only the first section of a name.
            counts = !sections.contains(name.toCaseFolded());
            sections.insert(name.toCaseFolded());
        } else if (counts && splitKey(line, &name, &value)) {
            const QString key = indexKey(section, name);
            // Within the counted section the first key of a name wins, as in findKey().
            if (!values.contains(key)) values.insert(key, value);  // the first of a name counts
        }
    }
    return values;
}

QByteArray IniText::toBytes() const {
    QString text;
    for (const QString& line : lines_) text += line + eol_;
    return text.toUtf8();
}
