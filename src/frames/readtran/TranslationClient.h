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
// the window: one request at a time. Whatever the service does, the client stays in charge:
// each request is given up after the service's timeout, counted from its start to the end of
// its answer; an answer larger than kMaxAnswerBytes is refused as it arrives; a redirect is
// followed only within the service's own origin, so the key never goes elsewhere. A long text
// for the V2 kind goes in pieces, one after the other, and the answers are joined.
class TranslationClient : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMaxRedirects = 5;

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
    bool checking() const { return check_ != nullptr; }
    // Abandon what is running; no signal follows.
    void cancel();
    void cancelCheck();

  signals:
    void translated(const QString& text);
    // reason: in Chinese, for the learner; never holds the service's key.
    void failed(const QString& reason);
    void connectionChecked(bool reachable);

  private:
    // How one request ended.
    struct Outcome {
        int status = 0;  // 0 without a response
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QByteArray body;
        bool tooLarge = false;
        QUrl refusedRedirect;  // a redirect to another origin, not followed
    };

    void sendPiece();
    void sendV2(const QByteArray& target);
    void sendLibre(const QString& piece);
    void pieceDone(const Outcome& outcome);
    void fail(const QString& reason);
    void dropRequest();
    void checkDone(bool reachable);
    // Why an outcome carries no usable text, empty when it does.
    QString failureOf(const Outcome& outcome) const;

    QNetworkAccessManager* network_;
    TranslationService service_;
    QPointer<QNetworkReply> reply_;  // LibreTranslate
    QByteArray replyBody_;
    bool replyTooLarge_ = false;
    QPointer<RawHttpGet> get_;  // V2
    int redirects_ = 0;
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
