/*
 * Parses an HTTP response that arrives in pieces of any size, keeping its status, lowercased
 * headers and body, and reporting a state that stays Reading until the response completes, turns
 * out malformed or passes the body limit. feed passes each piece to readHeader or readBody
 * according to part_, slices off what was consumed, and stops once the state leaves Reading.
 * pending_ buffers first the header block, then any partly received chunk line. finish is meant
 * for a closed connection and accepts only a body delimited by that close.
 */
#include "frames/readtran/HttpResponseReader.h"

#include <algorithm>

namespace {

// Accepts either case and returns -1 so chunkSizeLine can refuse the line.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A decimal Content-Length no greater than limit; -1 when malformed, limit + 1 when larger.
qint64 decimalUpTo(const QByteArray& text, qint64 limit) {
    if (text.isEmpty()) return -1;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        // With limit 100, "1234" reaches 123 at its third digit and returns 101 at once.
        value = value * 10 + (c - '0');
        if (value > limit) return limit + 1;  // stops before any overflow
    }
    return value;
}

}  // namespace

// The clamp to 0..2^40 keeps the room checks and the digit loops well inside qint64.
HttpResponseReader::HttpResponseReader(qsizetype maxBody)
    : maxBody_(std::clamp<qsizetype>(maxBody, 0, qsizetype(1) << 40)) {}

HttpResponseReader::State HttpResponseReader::feed(QByteArrayView data) {
    while (state_ == State::Reading && !data.isEmpty()) {
        // A single piece may hold the header's end and the body's start, so the loop carries on
        // with whatever the reader did not consume.
        const qsizetype used = part_ == Part::Header ? readHeader(data) : readBody(data);
        data = data.sliced(used);
    }
    return state_;
}

HttpResponseReader::State HttpResponseReader::finish() {
    // A close in the middle of a header, a length-bounded body or a chunk is Malformed.
    if (state_ == State::Reading) state_ = part_ == Part::ToEnd ? State::Done : State::Malformed;
    return state_;
}

qsizetype HttpResponseReader::readHeader(QByteArrayView data) {
    const qsizetype old = pending_.size();
    // At most kMaxHeaderBytes + 4 bytes are buffered, so a terminator just past a full block is
    // still found.
    const qsizetype take = std::min(data.size(), kMaxHeaderBytes + 4 - old);
    pending_.append(data.first(take));
    // Searching from three bytes before the new data finds a CRLFCRLF split across pieces; with
    // old 10 the search starts at 7.
    const qsizetype end = pending_.indexOf("\r\n\r\n", std::max<qsizetype>(0, old - 3));
    if (end < 0) {
        if (pending_.size() >= kMaxHeaderBytes) state_ = State::Malformed;
        return take;
    }
    // Counts only this piece's bytes up to the blank line; old 10 and end 12 give 6, leaving the
    // rest for the body.
    const qsizetype used = end + 4 - old;
    const QList<QByteArray> lines = pending_.first(end).split('\n');
    pending_.clear();
    headers_.clear();
    // "HTTP/1.1 200 OK" yields 200; a status that is not three digits gives 0 and is refused.
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    bool ok = false;
    status_ =
        statusLine.size() >= 2 && statusLine[0].startsWith("HTTP/") && statusLine[1].size() == 3
            ? statusLine[1].toInt(&ok)
            : 0;
    if (!ok || status_ < 100 || status_ > 599) {
        state_ = State::Malformed;
        return used;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines without a name before the colon are skipped; a repeated header keeps its last
        // value.
        if (colon <= 0) continue;
        const QByteArray name = lines[i].first(colon).trimmed().toLower();
        const QByteArray value = lines[i].sliced(colon + 1).trimmed();
        // Two different lengths leave the body's end unknown.
        if (name == "content-length" && headers_.contains(name) && headers_.value(name) != value) {
            state_ = State::Malformed;
            return used;
        }
        headers_.insert(name, value);
    }
    // An interim answer ("100 Continue") is followed by the real one.
    if (status_ < 200) return used;
    if (!startBody() && state_ == State::Reading) state_ = State::Done;
    return used;
}

// False when the response has no body to read.
bool HttpResponseReader::startBody() {
    // 204 and 304 have no body whatever their headers say.
    if (status_ == 204 || status_ == 304) return false;
    // Chunked encoding takes precedence over any Content-Length.
    if (headers_.value("transfer-encoding").toLower().contains("chunked")) {
        part_ = Part::ChunkSize;
        return true;
    }
    if (headers_.contains("content-length")) {
        const qint64 length = decimalUpTo(headers_.value("content-length"), maxBody_);
        if (length < 0) state_ = State::Malformed;
        if (length > maxBody_) state_ = State::TooLarge;
        // A zero length ends the response at once.
        if (length <= 0 || state_ != State::Reading) return false;
        remaining_ = length;
        part_ = Part::Length;
        return true;
    }
    // The body then runs until the connection closes and finish is called.
    part_ = Part::ToEnd;
    return true;
}

qsizetype HttpResponseReader::readBody(QByteArrayView data) {
    switch (part_) {
        case Part::Length: {
            const qsizetype take = qsizetype(std::min<qint64>(remaining_, data.size()));
            append(data.first(take));
            remaining_ -= take;
            if (remaining_ == 0) state_ = State::Done;
            // What a server sends past its length is not part of the answer.
            return data.size();
        }
        case Part::ChunkData: {
            const qsizetype take = qsizetype(std::min<qint64>(remaining_, data.size()));
            // On TooLarge the rest of the piece counts as consumed.
            if (!append(data.first(take))) return data.size();
            remaining_ -= take;
            if (remaining_ == 0) part_ = Part::ChunkEnd;
            // Only the chunk's bytes are consumed, so the CRLF after them is read as a line.
            return take;
        }
        case Part::ToEnd:
            append(data);
            return data.size();
        default:
            break;
    }
    // The line parts: a chunk size, the CRLF after a chunk's data, a trailer.
    const qsizetype eol = data.indexOf('\n');
    const qsizetype take = eol < 0 ? data.size() : eol + 1;
    // The limit counts the bytes already buffered plus the new ones.
    if (pending_.size() + take > kMaxLineBytes) {
        state_ = State::Malformed;
        return data.size();
    }
    pending_.append(data.first(take));
    if (eol < 0) return take;
    QByteArray line = pending_;
    pending_.clear();
    line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    if (part_ == Part::ChunkSize) {
        if (!chunkSizeLine(line)) return data.size();
    } else if (part_ == Part::ChunkEnd) {
        // The line after a chunk's data must be empty.
        if (!line.isEmpty()) state_ = State::Malformed;
        part_ = Part::ChunkSize;
    } else if (line.isEmpty()) {
        state_ = State::Done;  // the empty line after the trailers
    }
    return take;
}

bool HttpResponseReader::chunkSizeLine(QByteArrayView line) {
    const qsizetype semicolon = line.indexOf(';');
    // Extensions after a semicolon are dropped: "1a;x=y" gives 26.
    const QByteArrayView digits = (semicolon < 0 ? line : line.first(semicolon)).trimmed();
    if (digits.isEmpty()) {
        state_ = State::Malformed;
        return false;
    }
    // Checked digit by digit: a size larger than the room left is refused before it can wrap.
    const qint64 room = maxBody_ - body_.size();
    qint64 size = 0;
    for (const char c : digits) {
        const int d = hexDigit(c);
        if (d < 0) {
            state_ = State::Malformed;
            return false;
        }
        size = size * 16 + d;
        if (size > room) {
            state_ = State::TooLarge;
            return false;
        }
    }
    remaining_ = size;
    // A zero-size chunk ends the data; the trailers and an empty line follow.
    part_ = size == 0 ? Part::Trailer : Part::ChunkData;
    return true;
}

bool HttpResponseReader::append(QByteArrayView bytes) {
    // Comparing against the room left avoids an overflowing sum, and filling the limit exactly is
    // allowed.
    if (bytes.size() > maxBody_ - body_.size()) {
        state_ = State::TooLarge;
        return false;
    }
    body_.append(bytes);
    return true;
}
