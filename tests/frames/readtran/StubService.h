#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <functional>

// A translation service stand-in on 127.0.0.1: records each HTTP request and answers it as the
// test says (or never, to see the client give up).
class StubService : public QObject {
    Q_OBJECT
  public:
    struct Request {
        QByteArray line;                       // "GET /path?query HTTP/1.1"
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };
    struct Reply {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body = {};
        bool silent = false;  // keep the connection open and never answer
        QByteArray raw = {};  // when set: these bytes go out as the whole response
        int trickleMs = 0;    // when set: the body goes out one byte per trickleMs
    };

    StubService();
    QString url() const;
    // A port nothing listens on.
    static QString closedUrl();

    // Answers every request; the default answers 200 with an empty JSON object.
    std::function<Reply(const Request&)> answer;
    QList<Request> received;

  signals:
    void requestReceived();

  private:
    void read(QTcpSocket* socket);
    void trickle(QTcpSocket* socket, const QByteArray& body, int ms);

    QTcpServer server_;
    QMap<QTcpSocket*, QByteArray> buffers_;
};
