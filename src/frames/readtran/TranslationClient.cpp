#include "frames/readtran/TranslationClient.h"

#include "frames/readtran/RawHttpGet.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// Where the service is, for messages: no user info, path or query (a V2 query holds the key).
QString place(const TranslationService& service) {
    const QUrl url(service.url);
    if (!url.isValid() || url.host().isEmpty()) return service.url.section(QLatin1Char('?'), 0, 0);
    return url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
}

QString networkReason(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
            return QStringLiteral("连接被拒绝（翻译服务没有运行？）");
        case QNetworkReply::RemoteHostClosedError:
            return QStringLiteral("服务在应答前关闭了连接");
        case QNetworkReply::HostNotFoundError:
            return QStringLiteral("找不到服务的主机");
        case QNetworkReply::SslHandshakeFailedError:
            return QStringLiteral("安全连接（SSL）建立失败");
        case QNetworkReply::ProtocolUnknownError:
        case QNetworkReply::ProtocolInvalidOperationError:
            return QStringLiteral("服务地址的协议无法使用");
        default:
            return QStringLiteral("网络错误（代码 %1）").arg(int(error));
    }
}

}  // namespace

TranslationClient::TranslationClient(QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)) {
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        timedOut_ = true;
        dropRequest();
        pieceDone(0, QNetworkReply::TimeoutError, {});
    });
    checkTimeout_.setSingleShot(true);
    connect(&checkTimeout_, &QTimer::timeout, this, [this] {
        if (check_) check_->abort();
    });
}

TranslationClient::~TranslationClient() {
    cancel();
    if (check_) {
        check_->disconnect(this);
        check_->abort();
    }
}

void TranslationClient::translate(const QString& text, const QString& from, const QString& to) {
    if (busy_) return;
    busy_ = true;
    from_ = from;
    to_ = to;
    joined_.clear();
    next_ = 0;
    pieces_ = service_.kind == TranslationService::Kind::V2 ? TranslationRequest::splitForV2(text)
                                                            : QStringList{text};
    if (!TranslationRequest::isWebAddress(service_)) {
        // Told after return, as every other outcome.
        QTimer::singleShot(0, this, [this] {
            if (!busy_) return;
            busy_ = false;
            pieces_.clear();
            emit failed(
                QStringLiteral("翻译服务的地址“%1”不是 http 或 https 网址。").arg(place(service_)));
        });
        return;
    }
    sendPiece();
}

void TranslationClient::sendPiece() {
    const QString& piece = pieces_.at(next_);
    timedOut_ = false;
    if (service_.kind == TranslationService::Kind::V2) {
        auto* get = new RawHttpGet(this);
        get_ = get;
        connect(get, &RawHttpGet::finished, this, [this, get] {
            get_ = nullptr;
            get->deleteLater();
            pieceDone(get->status(), get->error(), get->body());
        });
        get->start(QUrl(service_.url), TranslationRequest::v2Target(service_, piece, from_, to_));
    } else {
        QNetworkRequest request(TranslationRequest::libreUrl(service_));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply* reply =
            network_->post(request, TranslationRequest::libreBody(service_, piece, from_, to_));
        reply_ = reply;
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply_ = nullptr;
            reply->deleteLater();
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            pieceDone(status.toInt(), reply->error(), reply->readAll());
        });
    }
    // Started after the request so an address that fails at once is not also timed out.
    if (busy_ && (get_ || reply_)) timeout_.start(service_.timeoutMs);
}

void TranslationClient::pieceDone(int status, QNetworkReply::NetworkError error,
                                  const QByteArray& body) {
    timeout_.stop();
    if (!busy_) return;
    answered_ = status > 0;
    QString reason = failureOf(status, error, body);
    TranslationRequest::Answer answer;
    if (reason.isEmpty()) {
        answer = service_.kind == TranslationService::Kind::V2
                     ? TranslationRequest::parseV2(body)
                     : TranslationRequest::parseLibre(body);
        if (!answer.ok) reason = answer.error;
    }
    if (!reason.isEmpty()) {
        busy_ = false;
        pieces_.clear();
        emit failed(reason);
        return;
    }
    joined_ += answer.text + TranslationRequest::trailingSpace(pieces_.at(next_));
    if (++next_ < pieces_.size()) {
        sendPiece();
        return;
    }
    busy_ = false;
    pieces_.clear();
    emit translated(joined_);
}

// Built from codes: a reply's errorString holds the whole URL, a V2 key included.
QString TranslationClient::failureOf(int status, QNetworkReply::NetworkError error,
                                     const QByteArray& body) const {
    if (timedOut_) {
        return QStringLiteral("翻译服务 %1 在 %2 秒内没有应答（超时）。")
            .arg(place(service_))
            .arg(service_.timeoutMs / 1000.0, 0, 'g', 3);
    }
    if (status >= 400) {
        const QString said = TranslationRequest::serviceReason(body);
        return QStringLiteral("翻译服务返回错误 HTTP %1%2。")
            .arg(status)
            .arg(said.isEmpty() ? QString() : QStringLiteral("：") + said);
    }
    if (error != QNetworkReply::NoError || status == 0) {
        return QStringLiteral("无法连接翻译服务 %1：%2。")
            .arg(place(service_), networkReason(error));
    }
    return {};
}

void TranslationClient::dropRequest() {
    if (QNetworkReply* reply = reply_) {
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (RawHttpGet* get = get_) {
        get_ = nullptr;
        get->abort();
        get->deleteLater();
    }
}

void TranslationClient::cancel() {
    timeout_.stop();
    busy_ = false;
    pieces_.clear();
    dropRequest();
}

void TranslationClient::checkConnection() {
    if (check_) return;
    if (!TranslationRequest::isWebAddress(service_)) {
        QTimer::singleShot(0, this, [this] { emit connectionChecked(false); });
        return;
    }
    check_ = network_->get(QNetworkRequest(TranslationRequest::checkUrl(service_)));
    connect(check_, &QNetworkReply::finished, this, &TranslationClient::checkDone);
    checkTimeout_.start(service_.timeoutMs);
}

void TranslationClient::checkDone() {
    QNetworkReply* reply = check_;
    if (!reply || sender() != reply) return;
    checkTimeout_.stop();
    check_ = nullptr;
    reply->deleteLater();
    // Any HTTP answer shows the service is there; a refused, failed or silent one does not.
    const bool reachable = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    emit connectionChecked(reachable);
}
