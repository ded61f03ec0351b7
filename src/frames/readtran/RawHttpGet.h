#pragma once

#include "frames/readtran/HttpResponseReader.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QAbstractSocket;

// One HTTP/1.1 GET whose request target goes out byte for byte. QUrl normalises a query
// ("%51" becomes "Q", hex turns upper case), so a service that wants every byte of its text
// percent-encoded in lower case is asked through this instead of QNetworkAccessManager.
// The answer is read as it arrives, at most maxBody bytes of body; redirects are not followed.
class RawHttpGet : public QObject {
    Q_OBJECT
  public:
    explicit RawHttpGet(qsizetype maxBody, QObject* parent = nullptr);
    ~RawHttpGet() override;

    // server: scheme ("http" or "https"), host and port; target: "/path?query", sent as is.
    void start(const QUrl& server, const QByteArray& target);
    void abort();

    // After finished(): the HTTP status (0 without a response), the body, the network error
    // and whether the answer was refused for its size.
    int status() const { return reader_.status(); }
    const QByteArray& body() const { return reader_.body(); }
    QByteArray location() const { return reader_.header("location"); }
    QNetworkReply::NetworkError error() const { return error_; }
    bool tooLarge() const { return reader_.state() == HttpResponseReader::State::TooLarge; }

  signals:
    void finished();

  private:
    void read();
    void done(QNetworkReply::NetworkError error);

    QPointer<QAbstractSocket> socket_;
    HttpResponseReader reader_;
    bool received_ = false;
    QNetworkReply::NetworkError error_ = QNetworkReply::NoError;
    bool over_ = false;
};
