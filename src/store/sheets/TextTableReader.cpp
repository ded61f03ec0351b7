#include "store/sheets/TextTableReader.h"

#include "store/CodePage.h"
#include "store/sheets/Utf8Text.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>

namespace {

// A file is read in pieces of this size into one buffer, twice (once to find its encoding and
// separator, once for its cells): the second read comes from the system's cache, cheaper than
// holding the file in fresh memory.
constexpr qint64 kPieceBytes = 64 << 10;
constexpr qint64 kSampleBytes = 64 << 10;
constexpr int kSampleLines = 100;
const QByteArray kBom("\xEF\xBB\xBF", 3);

// The next piece of the device into piece, whose room serves every piece; false at the end.
bool nextPiece(QIODevice& in, QByteArray& piece) {
    piece.resize(kPieceBytes);
    const qint64 read = in.read(piece.data(), kPieceBytes);
    piece.resize(std::max<qint64>(read, 0));
    return read > 0;
}

// U+FEFF as the encoding writes it.
QByteArrayView byteOrderMark(TextEncoding encoding) {
    return encoding == TextEncoding::Gb18030 ? QByteArrayView("\x84\x31\x95\x33", 4)
                                             : QByteArrayView(kBom);
}

// The table from the device. With notUtf8 given, a UTF-8 read stops at the first field that is
// no UTF-8 and *notUtf8 says so.
SheetProblem readPieces(QIODevice& in, TextEncoding encoding, char separator,
                        const SheetReadLimits& limits, SheetData& out, bool* notUtf8 = nullptr) {
    const qint64 size = in.isSequential() ? -1 : in.size();
    out = SheetData();
    SheetCollector cells(limits);
    DelimitedParser parser(separator, encoding, cells);
    if (notUtf8) parser.stopAtInvalidUtf8();
    const auto stopped = [&] {
        if (notUtf8) *notUtf8 = parser.notUtf8();
        return parser.problem();
    };
    // Pieces end after a line feed, so a record runs on into the next piece only inside quotes,
    // and a line with no end is found before it is all held.
    QByteArray carry;  // the bytes after the last line feed so far
    QByteArray piece;
    bool first = true;
    for (;;) {
        const bool last = !nextPiece(in, piece);
        if (first && size > 0 && !last) {
            // A cell of a table takes a dozen bytes or more; the rows are the lines of the
            // first sample in proportion.
            const QByteArrayView sample =
                QByteArrayView(piece).first(std::min<qsizetype>(piece.size(), kSampleBytes));
            const qint64 lines = std::count(sample.begin(), sample.end(), '\n') + 1;
            cells.reserve(size / 12, lines * size / sample.size());
        }
        if (!carry.isEmpty()) carry.append(QByteArrayView(piece));
        const QByteArrayView all = carry.isEmpty() ? QByteArrayView(piece) : QByteArrayView(carry);
        const qsizetype cut = last ? all.size() : all.lastIndexOf('\n') + 1;
        if (cut <= 0) {
            if (last) break;
            if (all.size() > 4 * qint64(SheetLimit::kRecordChars)) return SheetProblem::LineTooLong;
            if (carry.isEmpty()) carry = all.toByteArray();
            continue;
        }
        QByteArrayView text = all.first(cut);
        const QByteArrayView mark = byteOrderMark(encoding);
        if (first && text.startsWith(mark)) text = text.sliced(mark.size());
        first = false;
        if (!parser.feed(text)) return stopped();
        carry = all.sliced(cut).toByteArray();
        if (last) break;
    }
    if (!parser.finish()) return stopped();
    out = cells.finish();
    out.separator = separator;
    out.encoding = encoding;
    return SheetProblem::None;
}

}  // namespace

void EncodingSniffer::feed(QByteArrayView bytes) {
    if (bytes.isEmpty()) return;  // an empty file's bytes have no address
    for (qsizetype i = 0; i < bytes.size() && seen_ + i < kBom.size(); ++i)
        if (bomBytes_ == seen_ + i && bytes[i] == kBom[seen_ + i]) ++bomBytes_;
    seen_ += bytes.size();
    if (std::memchr(bytes.data(), 0, size_t(bytes.size()))) binary_ = true;
    if (!utf8_ || !utf8Checked_) return;
    qsizetype from = 0;
    // The end of a character the last piece began.
    for (; pending_ > 0 && from < bytes.size(); ++from, --pending_)
        if ((quint8(bytes[from]) & 0xC0) != 0x80) {
            utf8_ = false;
            return;
        }
    // The last character may go on in the next piece: it is checked once whole.
    qsizetype to = bytes.size();
    for (qsizetype k = 1; k <= 3 && to - k >= from; ++k) {
        const quint8 b = quint8(bytes[to - k]);
        if ((b & 0xC0) == 0x80) continue;
        const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (length > k) {
            if (b < 0xC2 || b > 0xF4) {
                utf8_ = false;
                return;
            }
            pending_ = length - int(k);
            to -= k;
        }
        break;
    }
    if (!bytes.sliced(from, to - from).isValidUtf8()) utf8_ = false;
}

TextEncoding EncodingSniffer::result() const {
    if (binary_) return TextEncoding::None;
    if (bomBytes_ == kBom.size()) return TextEncoding::Utf8Bom;
    return utf8_ ? TextEncoding::Utf8 : TextEncoding::Gb18030;
}

char findSeparator(QByteArrayView sample, char fallback) {
    static constexpr std::array<char, 3> kCandidates{'\t', ';', ','};
    QVector<std::array<int, 3>> lines;
    std::array<int, 3> counts{};
    bool quoted = false, any = false;
    for (const char c : sample) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (quoted) {
            continue;
        } else if (c == '\n' || c == '\r') {
            if (any) lines << counts;
            counts = {};
            any = false;
            if (lines.size() == kSampleLines) break;
        } else {
            any = true;
            for (size_t k = 0; k < kCandidates.size(); ++k)
                if (c == kCandidates[k]) ++counts[k];
        }
    }
    if (any && lines.size() < kSampleLines) lines << counts;
    char best = fallback;
    int bestLines = 0;
    for (size_t k = 0; k < kCandidates.size(); ++k) {
        // The lines sharing the most common field count.
        QHash<int, int> seen;
        int agreeing = 0;
        for (const auto& line : lines)
            if (line[k] > 0) agreeing = std::max(agreeing, ++seen[line[k]]);
        if (agreeing > bestLines) {
            bestLines = agreeing;
            best = kCandidates[k];
        }
    }
    return best;
}

DelimitedParser::DelimitedParser(char separator, TextEncoding encoding, SheetCollector& out)
    : separator_(separator), gb18030_(encoding == TextEncoding::Gb18030), out_(out) {
    for (const char c : {separator, '\n', '\r'}) stops_[quint8(c)] = true;
}

bool DelimitedParser::fail(SheetProblem problem) {
    problem_ = problem;
    return false;
}

bool DelimitedParser::append(const char* from, const char* to) {
    fieldStarted_ = recordStarted_ = true;
    if (quoteDropped_) {
        // The bytes on either side of a quote are decoded apart, as a whole line would be.
        if (!endSegment()) return false;
        quoteDropped_ = false;
    } else if (spanTo_ != from) {
        keepSpan();  // the segment went on from the last piece
    }
    if (spanTo_ != from) spanFrom_ = from;
    spanTo_ = to;
    // A character takes at most four bytes: past that many the field is too long whatever it
    // holds, and is not gathered further.
    const qint64 chars = text_.size() + (kept_.size() + (spanTo_ - spanFrom_)) / 4;
    if (chars > SheetLimit::kCellChars)
        return fail(recordChars_ + chars > SheetLimit::kRecordChars ? SheetProblem::LineTooLong
                                                                    : SheetProblem::CellTooLong);
    return true;
}

void DelimitedParser::keepSpan() {
    if (spanFrom_ != spanTo_) kept_.append(spanFrom_, spanTo_ - spanFrom_);
    spanFrom_ = spanTo_ = nullptr;
}

bool DelimitedParser::endSegment() {
    if (!kept_.isEmpty()) keepSpan();
    const QByteArrayView bytes =
        kept_.isEmpty() ? QByteArrayView(spanFrom_, spanTo_ - spanFrom_) : QByteArrayView(kept_);
    spanFrom_ = spanTo_ = nullptr;
    if (bytes.isEmpty()) return true;
    bool valid = true;
    QString text = gb18030_ ? decodeText(bytes, CodePage::Chinese) : decodeUtf8(bytes, &valid);
    if (!kept_.isEmpty()) kept_.resize(0);  // its room serves the next field that needs it
    if (!valid && stopAtInvalid_) {
        notUtf8_ = true;
        return fail(SheetProblem::NotSpreadsheet);
    }
    if (text_.isEmpty())
        text_ = std::move(text);
    else
        text_ += text;
    return true;
}

bool DelimitedParser::endField() {
    if (!endSegment()) return false;
    QString text = std::move(text_);
    text_ = QString();
    quoteDropped_ = false;
    recordChars_ += text.size();
    if (recordChars_ > SheetLimit::kRecordChars) return fail(SheetProblem::LineTooLong);
    if (text.size() > SheetLimit::kCellChars) return fail(SheetProblem::CellTooLong);
    if (column_ >= SheetLimit::kColumns || row_ >= SheetLimit::kRows)
        return fail(SheetProblem::TooLarge);
    if (!text.isEmpty() && !out_.addText(row_, column_, std::move(text)))
        return fail(out_.problem());
    fieldStarted_ = false;
    ++column_;
    return true;
}

bool DelimitedParser::endRecord() {
    if (recordStarted_ && !endField()) return false;
    ++row_;
    column_ = 0;
    recordChars_ = 0;
    recordStarted_ = false;
    return true;
}

bool DelimitedParser::feed(QByteArrayView bytes) {
    if (problem_ != SheetProblem::None) return false;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        if (skipLf_) {
            skipLf_ = false;
            if (*p == '\n') {
                ++p;
                continue;
            }
        }
        if (quoteSeen_) {
            quoteSeen_ = false;
            if (*p == '"') {  // a doubled quote stands for one
                if (!append(p, p + 1)) return false;
                ++p;
                continue;
            }
            quoted_ = false;  // the closing quote: what follows is read as unquoted
        }
        if (quoted_) {
            const auto* q = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
            if (!q) q = end;
            if (q > p && !append(p, q)) return false;
            if (q == end) break;
            quoteSeen_ = quoteDropped_ = true;
            p = q + 1;
            continue;
        }
        if (*p == '"' && !fieldStarted_) {
            quoted_ = fieldStarted_ = recordStarted_ = quoteDropped_ = true;
            ++p;
            continue;
        }
        const char* q = p;
        while (q < end && !stops_[quint8(*q)]) ++q;
        if (q > p && !append(p, q)) return false;
        if (q == end) break;
        if (*q == separator_) {
            recordStarted_ = true;
            if (!endField()) return false;
        } else {
            if (!endRecord()) return false;
            skipLf_ = *q == '\r';
        }
        p = q + 1;
    }
    // The piece goes away: a field it leaves open keeps its bytes.
    keepSpan();
    return true;
}

bool DelimitedParser::finish() {
    if (problem_ != SheetProblem::None) return false;
    // A quoted field left open at the end keeps what it holds.
    quoted_ = quoteSeen_ = false;
    return !recordStarted_ || endRecord();
}

std::unique_ptr<Spreadsheet> TextTableReader::open(const QString& path, SheetProblem* problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = SheetProblem::NotSpreadsheet;
        return nullptr;
    }
    // The whole file decides the encoding: a GB18030 line far down is no UTF-8 file. Whether
    // the bytes are UTF-8 is found as the read decodes its fields, not in a pass of their own.
    EncodingSniffer sniffer(false);
    QByteArray head, piece;
    while (nextPiece(file, piece)) {
        if (head.size() < kSampleBytes) head += piece.left(kSampleBytes - head.size());
        sniffer.feed(piece);
    }
    const TextEncoding encoding = sniffer.result();
    if (encoding == TextEncoding::None) {
        *problem = SheetProblem::NotSpreadsheet;
        return nullptr;
    }
    if (file.size() > head.size()) head.truncate(head.lastIndexOf('\n') + 1);
    const char fallback = QFileInfo(path).suffix().toLower() == QStringLiteral("tsv") ? '\t' : ',';
    const char separator = findSeparator(head, fallback);
    *problem = SheetProblem::None;
    auto reader = std::unique_ptr<TextTableReader>(
        new TextTableReader(path, QFileInfo(path).completeBaseName(), encoding, separator));
    reader->utf8Unchecked_ = encoding == TextEncoding::Utf8;
    return reader;
}

SheetProblem TextTableReader::readSheet(int index, const SheetReadLimits& limits, SheetData& out) {
    out = SheetData();
    if (index != 0) return SheetProblem::Empty;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return SheetProblem::Damaged;
    if (!utf8Unchecked_) return readPieces(file, encoding_, separator_, limits, out);
    bool notUtf8 = false;
    const SheetProblem problem = readPieces(file, encoding_, separator_, limits, out, &notUtf8);
    utf8Unchecked_ = false;
    if (problem == SheetProblem::None) return problem;  // every field was UTF-8
    // Stopped by a field that is no UTF-8 or by a limit: every byte decides (a character cut off
    // at the very end still leaves a UTF-8 file).
    EncodingSniffer sniffer;
    QByteArray piece;
    if (!file.seek(0)) return SheetProblem::Damaged;
    while (nextPiece(file, piece)) sniffer.feed(piece);
    encoding_ = sniffer.result();
    if (encoding_ == TextEncoding::None) return SheetProblem::Damaged;  // changed since opened
    if (encoding_ == TextEncoding::Utf8 && !notUtf8) return problem;
    if (!file.seek(0)) return SheetProblem::Damaged;
    return readPieces(file, encoding_, separator_, limits, out);
}

SheetProblem TextTableReader::read(QIODevice& in, TextEncoding encoding, char separator,
                                   const SheetReadLimits& limits, SheetData& out) {
    return readPieces(in, encoding, separator, limits, out);
}
