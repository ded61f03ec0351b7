/*
 * Runs a local HTTP server for tests, recording each request in received and answering through the
 * replaceable answer function. The constructor listens on a system-chosen port, and each
 * connection feeds read. read buffers bytes per socket until the headers and the Content-Length
 * body are complete. The reply then goes out in one of four ways: as a normal response, as raw
 * bytes, byte by byte through trickle, or not at all. Sockets are children of the stub and trickle
 * timers children of their socket, so both end with their owner.
 */
#include "StubService.h"

#include <QTcpSocket>
#include <QTimer>
#include <memory>

StubService::StubService() {
    answer = [](const Request&) { return Reply{200, "application/json", "{}"}; };
    // Port 0 lets the system pick a free port, which url reads back.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Parenting to the stub ends each socket when the stub is destroyed.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    });
}

QString StubService::url() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

QString StubService::closedUrl() {
    QTcpServer probe;
    // Binds a free port and closes it again, so a connection made right afterwards finds no
    // listener there.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

void StubService::read(QTcpSocket* socket) {
    // A request may arrive over several readyRead calls, so bytes pile up per socket until it is
    // whole.
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    Request request;
    // Splitting on '\n' leaves a '\r' at each line end, which trimmed removes; the first entry is
    // the request line.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    request.line = lines.first().trimmed();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) {
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
        }
    }
    // Without Content-Length the body is empty. With it, reading waits for the whole body, e.g.
    // headers ending at 40 with length 10 need 54 bytes: 40, plus 4 for the blank line, plus 10.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < end + 4 + length) return;
    request.body = buffer.mid(end + 4, length);
    // Dropping the buffer lets a later request on the same connection start clean.
    buffers_.remove(socket);
    // Recording before answer runs means even a request that gets no reply shows in received.
    received << request;
    const Reply reply = answer(request);
    emit requestReceived();
    if (reply.silent) return;
    // Raw bytes go out verbatim and the connection closes, so tests can send broken or redirecting
    // responses.
    if (!reply.raw.isEmpty()) {
        socket->write(reply.raw);
        socket->disconnectFromHost();
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Stub\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    socket->write(out);
    if (reply.trickleMs > 0) {
        trickle(socket, reply.body, reply.trickleMs);
        return;
    }
    socket->write(reply.body);
    socket->disconnectFromHost();
}

void StubService::trickle(QTcpSocket* socket, const QByteArray& body, int ms) {
    auto* timer = new QTimer(socket);  // ends with the connection
    // The counter is shared because the lambda's captures are const copies; it carries the
    // bytes-sent count across ticks.
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
        // Once the client has gone, the timer stops instead of writing to a closed socket.
        if (socket->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
        }
    });
    timer->start(ms);
}
