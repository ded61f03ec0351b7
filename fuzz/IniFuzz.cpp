// Config.ini text: whatever the bytes, a value set is read back, before and after a write to
// bytes and a new parse; other values stay as they were; and no U+FFFD appears that was not
// in the bytes.
#include "FuzzCheck.h"
#include "core/IniText.h"
#include "core/TextEncoding.h"

#include <QByteArray>

namespace {

// A name the file can hold: one line, no brackets or '=', not a comment, not padded.
QString asName(QString text, const char* fallback) {
    for (const QChar c : {QChar('['), QChar(']'), QChar('='), QChar('\r'), QChar('\n')})
        text.remove(c);
    text = text.trimmed();
    while (text.startsWith(';')) text = text.mid(1).trimmed();
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

QString asValue(QString text) {
    return text.replace('\r', ' ').replace('\n', ' ').trimmed();
}

qsizetype replacements(const QString& text) {
    return text.count(QChar(0xFFFD));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const IniText ini = IniText::parse(bytes);

    // Decoding keeps every byte: U+FFFD only where the bytes spelled it (UTF-8 or GB18030).
    const QString text = TextEncoding::decodeUtf8OrGb18030(bytes);
    FUZZ_CHECK(replacements(text) <= bytes.count("\xEF\xBF\xBD") + bytes.count("\x84\x31\xA4\x37"),
               "no U+FFFD for bytes that were there");

    // Names and a value taken from the input itself, and a probe of a name that may exist.
    const QStringList lines = text.split('\n');
    const QString section = asName(lines.value(0).section('=', 0, 0), "S");
    const QString key = asName(lines.value(1).section('=', 0, 0), "K");
    const QString value = asValue(lines.value(2));
    const QString probeSection = asName(lines.value(3), "P");
    const QString probeKey = asName(lines.value(4).section('=', 0, 0), "Q");
    const bool probeIsKey = probeSection.compare(section, Qt::CaseInsensitive) == 0 &&
                            probeKey.compare(key, Qt::CaseInsensitive) == 0;
    const auto probeBefore = ini.value(probeSection, probeKey);
    const QHash<QString, QString> index = ini.index();
    const auto indexed = index.constFind(IniText::indexKey(probeSection, probeKey));
    FUZZ_CHECK(indexed == index.constEnd() ? !probeBefore : probeBefore == *indexed,
               "the index finds what value() finds");

    IniText changed = ini;
    changed.setValue(section, key, value);
    FUZZ_CHECK(changed.value(section, key) == value, "a value set is read back");
    const IniText reread = IniText::parse(changed.toBytes());
    FUZZ_CHECK(reread.value(section, key) == value, "a value set survives writing and reading");
    if (!probeIsKey) {
        FUZZ_CHECK(changed.value(probeSection, probeKey) == probeBefore,
                   "setting one value leaves the others");
        FUZZ_CHECK(reread.value(probeSection, probeKey) == probeBefore,
                   "writing and reading keeps the others");
    }
    const qsizetype added = replacements(section) + replacements(key) + replacements(value);
    FUZZ_CHECK(replacements(QString::fromUtf8(changed.toBytes())) <= replacements(text) + added,
               "writing adds no U+FFFD");
    return 0;
}
