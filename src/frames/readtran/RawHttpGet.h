#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QAbstractSocket;

// One HTTP/1.1 GET whose request target goes out byte for byte. QUrl normalises a query
// ("%51" becomes "Q", hex turns upper case), so a service that wants every byte of its text
// percent-encoded in lower case is asked through this instead of QNetworkAccessManager.
class RawHttpGet : public QObject {
    Q_OBJECT
  public:
    explicit RawHttpGet(QObject* parent = nullptr);
    ~RawHttpGet() override;

    // server: scheme ("http" or "https"), host and port; target: "/path?query", sent as is.
    void start(const QUrl& server, const QByteArray& target);
    void abort();

    // After finished(): the HTTP status (0 without a response), the body and the network error.
    int status() const { return status_; }
    const QByteArray& body() const { return body_; }
    QNetworkReply::NetworkError error() const { return error_; }

    // A response read so far: status and decoded body once it is complete. Without a length or
    // chunked coding the body runs to the end of the connection (atEnd).
    static bool parseResponse(const QByteArray& response, bool atEnd, int& status,
                              QByteArray& body);

  signals:
    void finished();

  private:
    void done(QNetworkReply::NetworkError error);

    QPointer<QAbstractSocket> socket_;
    QByteArray received_;
    int status_ = 0;
    QByteArray body_;
    QNetworkReply::NetworkError error_ = QNetworkReply::NoError;
    bool over_ = false;
};
