/*
 * Builds the length-prefixed frames that the reading process writes, and on the parent's side
 * decodes and checks them as they arrive. Writer reserves a length field and a kind byte, appends
 * little-endian fields and UTF-8 strings, and patches the length in done().
 * SheetFrameDecoder::feed buffers incoming bytes, cuts out each complete frame and passes it to
 * frame(). frame() reads fields through Reader and enforces the order: Names (or Problem) first,
 * one Sheet, an optional Source before any Row, Rows in rising index, then End or Problem. Any
 * failure leaves the decoder Invalid for good.
 */
#include "store/sheets/SheetFrames.h"

#include "store/sheets/Utf8Text.h"

#include <QtEndian>
#include <algorithm>

namespace SheetFrames {

namespace {

class Writer {
  public:
    // The four zero bytes are the length field, which done() fills in. The kind byte follows, so a
    // frame's body always starts at offset 5.
    explicit Writer(Kind kind) { bytes_.append(4, '\0').append(char(kind)); }
    Writer& u8(quint8 v) {
        bytes_.append(char(v));
        return *this;
    }
    Writer& u32(quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        bytes_.append(b, 4);
        return *this;
    }
    Writer& string(const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        // The count is of UTF-8 bytes, not of QString characters, so the decoder's byte limits
        // apply to what is actually sent.
        u32(quint32(utf8.size()));
        bytes_.append(utf8);
        return *this;
    }
    QByteArray done() {
        // The length covers the kind byte and the body but not the length field itself. An End
        // frame, for example, is five bytes long and its length field reads 1, which is the
        // smallest length feed() accepts.
        qToLittleEndian(quint32(bytes_.size() - 4), bytes_.data());
        return bytes_;
    }

  private:
    QByteArray bytes_;
};

}  // namespace

QByteArray names(const QStringList& list) {
    Writer w(Names);
    w.u32(quint32(list.size()));
    for (const QString& name : list) w.string(name);
    return w.done();
}

QByteArray sheet(const SheetData& data) {
    Writer w(Sheet);
    w.u32(quint32(data.rowCount))
        .u8(quint8((data.columnsCut ? ColumnsCut : 0) |
                   (data.formulasNoValue ? FormulasNoValue : 0)))
        .u32(quint32(data.columns.size()));
    for (const int c : data.columns) w.u32(quint32(c));
    QByteArray out = w.done();
    // A Source frame is only written when a separator was recorded or field titles exist. A plain
    // workbook sheet therefore sends only its Sheet frame.
    if (data.separator == 0 && data.titles.isEmpty()) return out;
    Writer source(Source);
    source.u8(quint8(data.separator)).u8(quint8(data.encoding)).u32(quint32(data.titles.size()));
    for (const QString& title : data.titles) source.string(title);
    return out + source.done();
}

QByteArray rows(const SheetData& data) {
    QByteArray out;
    for (const SheetRow& row : data.rows) {
        Writer w(Row);
        w.u32(quint32(row.index)).u32(quint32(row.cells.size()));
        for (const SheetCell& cell : row.cells) {
            // A Row frame stores each cell's position among the kept columns rather than its sheet
            // column. lower_bound finds that position because columns is ascending, and this
            // relies on each cell's column being listed there. For example, with columns {0, 3,
            // 7}, a cell in column 7 is sent as position 2.
            const auto at = std::lower_bound(data.columns.begin(), data.columns.end(), cell.column);
            w.u32(quint32(at - data.columns.begin())).string(cell.text);
        }
        out += w.done();
    }
    return out;
}

QByteArray problem(SheetProblem problem) {
    // A Problem frame's body is the single problem byte, so its length is 2.
    return Writer(Problem).u8(quint8(problem)).done();
}

QByteArray end() {
    return Writer(End).done();
}

}  // namespace SheetFrames

namespace {

// Reads a frame body front to back; any read past its end leaves it failed.
class Reader {
  public:
    explicit Reader(QByteArrayView body) : body_(body) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && at_ == body_.size(); }
    quint8 u8() {
        if (!need(1)) return 0;
        return quint8(body_[at_++]);
    }
    quint32 u32() {
        if (!need(4)) return 0;
        const quint32 v = qFromLittleEndian<quint32>(body_.data() + at_);
        at_ += 4;
        return v;
    }
    // maxBytes is checked against the declared size before any text is taken, so an oversized
    // count fails the reader without reading past it.
    QString string(qint64 maxBytes) {
        const quint32 size = u32();
        if (!ok_ || size > maxBytes || !need(size)) {
            ok_ = false;
            return {};
        }
        // A text that starts with U+FEFF keeps it (Qt's own decoder would drop it).
        bool valid = true;
        const QString text = decodeUtf8(QByteArrayView(body_.data() + at_, size), &valid);
        at_ += size;
        return text;
    }

  private:
    bool need(qint64 n) {
        // Once ok_ is false it never turns true again. Later reads return 0 or an empty string,
        // and atEnd() reports false.
        if (body_.size() - at_ < n) ok_ = false;
        return ok_;
    }
    QByteArrayView body_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

}  // namespace

SheetFrameDecoder::State SheetFrameDecoder::feed(QByteArrayView bytes) {
    // After Done or Invalid, an empty feed leaves the state as it is, but any further byte makes
    // the answer Invalid.
    if (state_ != State::Reading) {
        if (!bytes.isEmpty()) state_ = State::Invalid;  // nothing may follow the last frame
        return state_;
    }
    total_ += bytes.size();
    // The running total of every byte fed is capped before the bytes are buffered, so an over-long
    // answer is refused without growing buffer_.
    if (total_ > SheetFrames::kMaxAnswer) return state_ = State::Invalid;
    buffer_.append(bytes.data(), bytes.size());
    while (state_ == State::Reading && buffer_.size() - consumed_ >= 4) {
        const quint32 length = qFromLittleEndian<quint32>(buffer_.constData() + consumed_);
        // A length of 0 cannot hold the kind byte. A length above kMaxFrame is refused as soon as
        // its four bytes arrive, so a huge claimed frame is never waited for or buffered.
        if (length < 1 || length > SheetFrames::kMaxFrame) return state_ = State::Invalid;
        // An incomplete frame stays in the buffer until a later feed brings the rest of it.
        if (buffer_.size() - consumed_ - 4 < qsizetype(length)) break;
        const QByteArrayView body(buffer_.constData() + consumed_ + 5, qsizetype(length) - 1);
        const quint8 kind = quint8(buffer_[consumed_ + 4]);
        // consumed_ moves past the frame before frame() runs. As a result, a frame that ends the
        // answer is already counted when the leftover check below runs.
        consumed_ += 4 + qsizetype(length);
        if (!frame(kind, body)) return state_ = State::Invalid;
    }
    // Bytes left over in the same chunk after a frame that ended the answer mean something
    // followed the last frame. For example, End followed by half a Row frame makes the answer
    // Invalid.
    if (state_ != State::Reading && consumed_ != buffer_.size()) state_ = State::Invalid;
    // Drop what is read once it is half the buffer, so a long answer is not copied over and over.
    if (consumed_ > 0 && consumed_ * 2 >= buffer_.size()) {
        buffer_.remove(0, consumed_);
        consumed_ = 0;
    }
    return state_;
}

bool SheetFrameDecoder::frame(quint8 kind, QByteArrayView body) {
    Reader in(body);
    // Until Names has arrived, only a Problem frame is accepted, so a problem can end the answer
    // even without names.
    if (!haveNames_ && kind != SheetFrames::Names && kind != SheetFrames::Problem) return false;
    switch (kind) {
        case SheetFrames::Names: {
            if (haveNames_) return false;
            haveNames_ = true;
            const quint32 count = in.u32();
            // The count is bounded before the loop. The loop also stops at the first failed read,
            // and atEnd() then rejects the frame.
            if (count > quint32(SheetFrames::kMaxNames)) return false;
            for (quint32 i = 0; i < count && in.ok(); ++i)
                names_ << in.string(SheetFrames::kMaxNameBytes);
            return in.atEnd();
        }
        case SheetFrames::Sheet: {
            if (haveSheet_) return false;
            haveSheet_ = true;
            const quint32 rows = in.u32();
            const quint8 flags = in.u8();
            const quint32 count = in.u32();
            // Only the two known flag bits (1 | 2 = 3) are allowed, and the row count and column
            // count must fit the sheet limits.
            if (rows > quint32(SheetLimit::kRows) || flags > 3 ||
                count > quint32(SheetLimit::kKeptColumns))
                return false;
            sheet_.rowCount = int(rows);
            sheet_.columnsCut = flags & SheetFrames::ColumnsCut;
            sheet_.formulasNoValue = flags & SheetFrames::FormulasNoValue;
            for (quint32 i = 0; i < count && in.ok(); ++i) {
                const quint32 c = in.u32();
                // Kept columns must lie within the sheet and rise strictly. This keeps Row
                // positions unambiguous and matches the lower_bound lookup the writer uses.
                if (c >= quint32(SheetLimit::kColumns) ||
                    (!sheet_.columns.isEmpty() && int(c) <= sheet_.columns.back()))
                    return false;
                sheet_.columns << int(c);
            }
            return in.atEnd();
        }
        case SheetFrames::Source: {
            // Source is allowed once, only after Sheet and before the first Row.
            if (!haveSheet_ || haveSource_ || !sheet_.rows.isEmpty()) return false;
            haveSource_ = true;
            const quint8 separator = in.u8();
            const quint8 encoding = in.u8();
            const quint32 count = in.u32();
            // Encoding must be nonzero exactly when the separator is tab, comma or semicolon.
            // Separator 0 with encoding 0 carries titles alone. The title count is either 0 or
            // exactly the number of kept columns.
            const bool text = separator == '\t' || separator == ',' || separator == ';';
            if (!in.ok() || text != (encoding != 0) || (separator != 0 && !text) ||
                encoding > quint8(TextEncoding::Gb18030) ||
                (count != 0 && count != quint32(sheet_.columns.size())))
                return false;
            sheet_.separator = char(separator);
            sheet_.encoding = TextEncoding(encoding);
            for (quint32 i = 0; i < count && in.ok(); ++i)
                sheet_.titles << in.string(SheetFrames::kMaxNameBytes);
            return in.atEnd();
        }
        case SheetFrames::Row: {
            if (!haveSheet_) return false;
            const quint32 index = in.u32();
            const quint32 count = in.u32();
            // A row index must be below the announced row count and above the previous row's
            // index. A row must hold at least one cell and no more cells than there are kept
            // columns.
            if (!in.ok() || index >= quint32(sheet_.rowCount) ||
                (!sheet_.rows.isEmpty() && int(index) <= sheet_.rows.back().index) || count < 1 ||
                count > quint32(sheet_.columns.size()))
                return false;
            // cells_ and chars_ accumulate across all rows, so the totals for the whole sheet stay
            // within SheetLimit, not just each frame.
            cells_ += count;
            if (cells_ > SheetLimit::kSheetCells) return false;
            SheetRow row{int(index), {}};
            row.cells.reserve(count);
            qint64 previous = -1;
            for (quint32 i = 0; i < count; ++i) {
                const quint32 position = in.u32();
                QString text = in.string(SheetFrames::kMaxCellBytes);
                // Positions must rise strictly within a row, and texts must be non-empty and
                // within kCellChars. This matches SheetCollector, which never keeps an empty cell.
                if (!in.ok() || position >= quint32(sheet_.columns.size()) ||
                    qint64(position) <= previous || text.isEmpty() ||
                    text.size() > SheetLimit::kCellChars)
                    return false;
                previous = position;
                chars_ += text.size();
                if (chars_ > SheetLimit::kSheetChars) return false;
                // The position is turned back into the sheet column here. For example, position 2
                // with columns {0, 3, 7} becomes column 7.
                row.cells.push_back({sheet_.columns[position], std::move(text)});
            }
            if (!in.atEnd()) return false;
            sheet_.rows.push_back(std::move(row));
            return true;
        }
        case SheetFrames::Problem: {
            const quint8 code = in.u8();
            // Only problem codes from NotSpreadsheet through LineTooLong are accepted, so None or
            // any unknown value makes the answer Invalid.
            if (code < quint8(SheetProblem::NotSpreadsheet) ||
                code > quint8(SheetProblem::LineTooLong) || !in.atEnd())
                return false;
            problem_ = SheetProblem(code);
            state_ = State::Done;
            return true;
        }
        case SheetFrames::End:
            // End is only accepted once a Sheet frame has arrived, and its body must be empty.
            if (!haveSheet_ || !in.atEnd()) return false;
            state_ = State::Done;
            return true;
        default:
            return false;
    }
}
