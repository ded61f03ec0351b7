#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>

// Reads one HTTP/1.1 response as its bytes arrive, each byte looked at once, so a server that
// trickles or floods cannot make the reading slow. The body may hold at most maxBody bytes
// (after chunked decoding); a response that announces or sends more is refused as soon as that
// shows, without keeping it.
class HttpResponseReader {
  public:
    enum class State { Reading, Done, Malformed, TooLarge };

    static constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
    static constexpr qsizetype kMaxLineBytes = 1024;  // a chunk-size or trailer line

    explicit HttpResponseReader(qsizetype maxBody);

    // The next bytes of the connection; the state after them.
    State feed(QByteArrayView data);
    // The connection has ended: a body without a length ends here, anything else unfinished is
    // malformed.
    State finish();

    State state() const { return state_; }
    // Known once the header is read (0 before).
    int status() const { return status_; }
    // A header's value by its lower-case name, empty when absent.
    QByteArray header(const QByteArray& name) const { return headers_.value(name); }
    const QByteArray& body() const { return body_; }

  private:
    enum class Part { Header, Length, ToEnd, ChunkSize, ChunkData, ChunkEnd, Trailer };

    qsizetype readHeader(QByteArrayView data);
    qsizetype readBody(QByteArrayView data);
    bool startBody();
    // A line of a chunked body: false when it is too long or malformed.
    bool chunkSizeLine(QByteArrayView line);
    // Appends to the body; false (and TooLarge) when that would pass the limit.
    bool append(QByteArrayView bytes);

    qsizetype maxBody_;
    State state_ = State::Reading;
    Part part_ = Part::Header;
    QByteArray pending_;  // an unfinished header or line
    int status_ = 0;
    QMap<QByteArray, QByteArray> headers_;
    QByteArray body_;
    qint64 remaining_ = 0;  // of a Content-Length body or the current chunk
};
