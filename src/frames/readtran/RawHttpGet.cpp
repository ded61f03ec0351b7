/*
 * Sends one GET over a socket it builds itself, plain or TLS, and feeds every received byte to
 * HttpResponseReader. The request is written once the connection (or TLS handshake) is up,
 * readyRead drives read(), and disconnected does a last read and calls finish() for a body that
 * ends with the connection. Every outcome goes through done(), which over_ lets emit finished() at
 * most once. abort() sets over_ first, so an abandoned request emits nothing.
 */
#include "frames/readtran/RawHttpGet.h"

#include <QSslSocket>
#include <QTcpSocket>

namespace {

// Socket errors without a close QNetworkReply match all become UnknownNetworkError.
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

RawHttpGet::RawHttpGet(qsizetype maxBody, QObject* parent) : QObject(parent), reader_(maxBody) {}

RawHttpGet::~RawHttpGet() {
    // socket_ is null when start() never ran or the socket was already destroyed.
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
    // An IPv6 literal needs brackets in the Host header, e.g. "::1" becomes "[::1]".
    if (host.contains(':')) host = '[' + host + ']';
    if (server.port() > 0) host += ':' + QByteArray::number(port);
    const QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + host +
                               "\r\nAccept: */*\r\nConnection: close\r\n\r\n";

    // The socket is a child of this object and dies with it; the QPointer becomes null if it goes
    // first.
    QAbstractSocket* socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    socket_ = socket;
    // Read as it comes: a flooding server fills no unbounded buffer.
    socket->setReadBufferSize(64 * 1024);
    connect(socket, &QAbstractSocket::readyRead, this, &RawHttpGet::read);
    connect(socket, &QAbstractSocket::errorOccurred, this,
            [this, socket](QAbstractSocket::SocketError error) {
                // The server closing after its answer is the normal end.
                if (error == QAbstractSocket::RemoteHostClosedError && received_) return;
                // done() runs before abort(), so the disconnected handler that abort may trigger
                // finds over_ set and does nothing.
                done(errorOf(error));
                socket->abort();
            });
    connect(socket, &QAbstractSocket::disconnected, this, [this] {
        // Bytes may still wait unread when the peer closes, so they are fed before deciding the
        // outcome.
        read();
        if (over_) return;
        if (!received_) {
            done(QNetworkReply::RemoteHostClosedError);
            return;
        }
        // finish() completes a body that has no length; any other unfinished response ends as
        // ProtocolFailure.
        reader_.finish();
        done(reader_.state() == HttpResponseReader::State::Done ? QNetworkReply::NoError
                                                                : QNetworkReply::ProtocolFailure);
    });
    if (secure) {
        auto* ssl = static_cast<QSslSocket*>(socket);
        // The request goes out only after the handshake, when the stream is encrypted.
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
    // Later outcomes are ignored, e.g. a socket error that follows a completed answer.
    if (over_) return;
    over_ = true;
    error_ = error;
    emit finished();
}

void RawHttpGet::read() {
    if (over_ || !socket_) return;
    const QByteArray bytes = socket_->readAll();
    // received_ lets the error handler treat a close after any bytes as the normal end.
    received_ = received_ || !bytes.isEmpty();
    switch (reader_.feed(bytes)) {
        case HttpResponseReader::State::Reading:
            return;
        case HttpResponseReader::State::Done:
            done(QNetworkReply::NoError);
            break;
        case HttpResponseReader::State::TooLarge:
            done(QNetworkReply::UnknownContentError);
            break;
        case HttpResponseReader::State::Malformed:
            done(QNetworkReply::ProtocolFailure);
            break;
    }
    // A server that keeps the connection open is not waited for once its answer is whole.
    socket_->abort();
}
