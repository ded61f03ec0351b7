#include "store/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

namespace {

const char* iconvName(CodePage page) {
    return page == CodePage::Western1252 ? "CP1252" : "GB18030";
}

// Opening a converter costs more than converting a word, so each thread keeps its converters.
class Converters {
  public:
    ~Converters() {
        for (const Entry& e : entries_) iconv_close(e.cd);
    }
    iconv_t get(const char* to, const char* from) {
        for (const Entry& e : entries_) {
            if (e.to == to && e.from == from) {
                iconv(e.cd, nullptr, nullptr, nullptr, nullptr);  // initial shift state
                return e.cd;
            }
        }
        iconv_t cd = iconv_open(to, from);
        if (cd != reinterpret_cast<iconv_t>(-1)) entries_.push_back({to, from, cd});
        return cd;
    }

  private:
    struct Entry {
        const char* to;
        const char* from;
        iconv_t cd;
    };
    std::vector<Entry> entries_;
};

// Converts with iconv; an input sequence it cannot convert is replaced by '?' and skipped
// (skipUnit bytes: one UTF-8 character or one byte). The result is left in out.
void convert(QByteArrayView input, const char* to, const char* from, bool fromUtf8,
             std::vector<char>& out) {
    out.clear();
    thread_local Converters converters;
    iconv_t cd = converters.get(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    thread_local std::vector<char> buffer;  // a lesson converts thousands of short fields
    buffer.resize(static_cast<size_t>(input.size()) * 4 + 16);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = static_cast<size_t>(input.size());
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.insert(out.end(), buffer.data(), outPtr);
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: replace one unit and go on.
        out.push_back('?');
        size_t skip = 1;
        if (fromUtf8) {
            const auto lead = static_cast<unsigned char>(*in);
            skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        }
        skip = std::min(skip, inLeft);
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

// Most fields need no converter: ASCII reads the same in both code pages, and code page 1252 is
// Latin-1 outside 0x80-0x9F.
bool readsAsLatin1(QByteArrayView bytes, CodePage page) {
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && (page != CodePage::Western1252 || b < 0xA0)) return false;
    }
    return true;
}

// A character of the Basic Multilingual Plane in GB18030: one, two or four bytes, the first in
// the lowest byte. A meaning of an import converts thousands of Chinese characters drawn from a
// few thousand: each is asked of the converter once per process. 0: not asked yet.
std::atomic<quint32> g_gb18030[0x10000];

bool gb18030Bytes(char16_t c, QByteArray& out) {
    if (c < 0x80) {
        out += char(c);
        return true;
    }
    quint32 bytes = g_gb18030[c].load(std::memory_order_relaxed);
    if (bytes == 0) {
        std::vector<char> one;
        convert(QString(QChar(c)).toUtf8(), "GB18030", "UTF-8", true, one);
        if (one.empty() || one.size() > 4 || one == std::vector<char>{'?'}) return false;
        for (size_t i = 0; i < one.size(); ++i) bytes |= quint32(quint8(one[i])) << (8 * i);
        g_gb18030[c].store(bytes, std::memory_order_relaxed);
    }
    // Two bytes unless the second is a digit (0x30-0x39), which only four-byte forms have.
    const quint8 second = quint8(bytes >> 8);
    const int length = bytes < 0x100 ? 1 : second >= 0x30 && second <= 0x39 ? 4 : 2;
    for (int i = 0; i < length; ++i) out += char(bytes >> (8 * i));
    return true;
}

}  // namespace

bool encodesAsLatin1(QStringView text, CodePage page) {
    // ASCII is the same in both code pages, and 1252 is Latin-1 from 0xA0 on.
    const char16_t top = page == CodePage::Western1252 ? 0xFF : 0x7F;
    return std::all_of(text.begin(), text.end(), [top](QChar c) {
        return c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= top);
    });
}

QByteArray encodeText(const QString& text, CodePage page) {
    if (encodesAsLatin1(text, page)) return text.toLatin1();
    if (page == CodePage::Chinese) {
        // Character by character (the code page has no state); surrogates and characters it
        // lacks go to the converter with the whole text.
        QByteArray bytes;
        bytes.reserve(2 * text.size());
        bool whole = true;
        for (const QChar c : text) {
            if (c.isSurrogate() || !gb18030Bytes(c.unicode(), bytes)) {
                whole = false;
                break;
            }
        }
        if (whole) return bytes;
    }
    thread_local std::vector<char> out;
    convert(text.toUtf8(), iconvName(page), "UTF-8", true, out);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

QString decodeText(QByteArrayView bytes, CodePage page) {
    if (readsAsLatin1(bytes, page)) return QString::fromLatin1(bytes);
    thread_local std::vector<char> out;
    convert(bytes, "UTF-8", iconvName(page), false, out);
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}
