#pragma once

#include "frames/readtran/TranslationRequest.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QNetworkAccessManager;
class RawHttpGet;

// Sends translation requests and connection checks to the configured service without blocking
// the window: one request at a time, each given up after the service's timeout. A long text for
// the V2 kind goes in pieces, one after the other, and the answers are joined.
class TranslationClient : public QObject {
    Q_OBJECT
  public:
    explicit TranslationClient(QObject* parent = nullptr);
    ~TranslationClient() override;

    void setService(const TranslationService& service) { service_ = service; }
    const TranslationService& service() const { return service_; }

    // True from translate() until translated() or failed().
    bool busy() const { return busy_; }
    // Whether the service gave an HTTP answer to the last request, even a refusal.
    bool serviceAnswered() const { return answered_; }

    // from and to are the frame's codes ("es", "zh-CHS", "zh-CHT"). Ignored while busy.
    void translate(const QString& text, const QString& from, const QString& to);
    // A real request to the service; connectionChecked() tells whether it answered.
    void checkConnection();
    // Abandons what is running; no signal follows.
    void cancel();

  signals:
    void translated(const QString& text);
    // reason: in Chinese, for the learner; never holds the service's key.
    void failed(const QString& reason);
    void connectionChecked(bool reachable);

  private:
    void sendPiece();
    // status: the HTTP status, 0 without a response.
    void pieceDone(int status, QNetworkReply::NetworkError error, const QByteArray& body);
    void dropRequest();
    void checkDone();
    // Why an answer carries no usable text, empty when it does.
    QString failureOf(int status, QNetworkReply::NetworkError error, const QByteArray& body) const;

    QNetworkAccessManager* network_;
    TranslationService service_;
    QPointer<QNetworkReply> reply_;  // LibreTranslate
    QPointer<RawHttpGet> get_;       // V2
    QPointer<QNetworkReply> check_;
    QTimer timeout_;
    QTimer checkTimeout_;
    bool timedOut_ = false;
    bool busy_ = false;
    bool answered_ = false;
    QStringList pieces_;
    qsizetype next_ = 0;
    QString from_, to_;
    QString joined_;
};
