#include "frames/readtran/RawHttpGet.h"

#include <QSslSocket>
#include <QTcpSocket>

namespace {

// Chunked transfer coding to plain bytes; false when malformed.
bool dechunk(const QByteArray& in, QByteArray& out) {
    qsizetype at = 0;
    for (;;) {
        const qsizetype eol = in.indexOf("\r\n", at);
        if (eol < 0) return false;
        bool ok = false;
        const qsizetype size =
            in.mid(at, eol - at).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) return false;
        if (size == 0) return true;
        if (eol + 2 + size > in.size()) return false;
        out += in.mid(eol + 2, size);
        at = eol + 2 + size + 2;
    }
}

QNetworkReply::NetworkError errorOf(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::ConnectionRefusedError:
            return QNetworkReply::ConnectionRefusedError;
        case QAbstractSocket::RemoteHostClosedError:
            return QNetworkReply::RemoteHostClosedError;
        case QAbstractSocket::HostNotFoundError:
            return QNetworkReply::HostNotFoundError;
        case QAbstractSocket::SslHandshakeFailedError:
            return QNetworkReply::SslHandshakeFailedError;
        default:
            return QNetworkReply::UnknownNetworkError;
    }
}

}  // namespace

RawHttpGet::RawHttpGet(QObject* parent) : QObject(parent) {}

RawHttpGet::~RawHttpGet() {
    if (socket_) socket_->abort();
}

void RawHttpGet::start(const QUrl& server, const QByteArray& target) {
    const bool secure = server.scheme() == QLatin1String("https");
    if (server.scheme() != QLatin1String("http") && !secure) {
        done(QNetworkReply::ProtocolUnknownError);
        return;
    }
    const quint16 port = quint16(server.port(secure ? 443 : 80));
    QByteArray host = server.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) host = '[' + host + ']';
    if (server.port() > 0) host += ':' + QByteArray::number(port);
    const QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + host +
                               "\r\nAccept: */*\r\nConnection: close\r\n\r\n";

    QAbstractSocket* socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    socket_ = socket;
    connect(socket, &QAbstractSocket::readyRead, this, [this, socket] {
        if (over_) return;
        received_ += socket->readAll();
        // A server that keeps the connection open is not waited for once its answer is whole.
        if (parseResponse(received_, false, status_, body_)) {
            done(QNetworkReply::NoError);
            socket->abort();
        }
    });
    connect(socket, &QAbstractSocket::errorOccurred, this,
            [this, socket](QAbstractSocket::SocketError error) {
                // The server closing after its answer is the normal end.
                if (error == QAbstractSocket::RemoteHostClosedError && !received_.isEmpty()) return;
                done(errorOf(error));
                socket->abort();
            });
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
        if (over_) return;
        received_ += socket->readAll();
        if (!parseResponse(received_, true, status_, body_)) {
            done(received_.isEmpty() ? QNetworkReply::RemoteHostClosedError
                                     : QNetworkReply::ProtocolFailure);
            return;
        }
        done(QNetworkReply::NoError);
    });
    if (secure) {
        auto* ssl = static_cast<QSslSocket*>(socket);
        connect(ssl, &QSslSocket::encrypted, this, [ssl, request] { ssl->write(request); });
        ssl->connectToHostEncrypted(server.host(), port);
    } else {
        connect(socket, &QAbstractSocket::connected, this,
                [socket, request] { socket->write(request); });
        socket->connectToHost(server.host(), port);
    }
}

void RawHttpGet::abort() {
    over_ = true;  // no finished() for an abandoned request
    if (socket_) socket_->abort();
}

void RawHttpGet::done(QNetworkReply::NetworkError error) {
    if (over_) return;
    over_ = true;
    error_ = error;
    emit finished();
}

bool RawHttpGet::parseResponse(const QByteArray& response, bool atEnd, int& status,
                               QByteArray& body) {
    const qsizetype end = response.indexOf("\r\n\r\n");
    if (!response.startsWith("HTTP/") || end < 0) return false;
    const QList<QByteArray> lines = response.left(end).split('\n');
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    bool ok = false;
    status = statusLine.size() >= 2 ? statusLine[1].toInt(&ok) : 0;
    if (!ok) return false;
    bool chunked = false;
    qsizetype length = -1;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed().toLower();
        if (line.startsWith("transfer-encoding:") && line.contains("chunked")) chunked = true;
        if (line.startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
    }
    const QByteArray rest = response.mid(end + 4);
    if (chunked) {
        body.clear();
        return dechunk(rest, body);
    }
    if (length < 0 && !atEnd) return false;
    if (length >= 0 && rest.size() < length) return false;  // cut short
    body = length >= 0 ? rest.left(length) : rest;
    return true;
}
