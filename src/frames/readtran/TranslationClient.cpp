/*
 * Runs one translation at a time, and separately one connection check. translate() splits the text
 * into pieces (V2 through splitForV2, otherwise one piece), and sendPiece() sends each piece
 * either as a raw GET through RawHttpGet (V2) or as a JSON POST through QNetworkAccessManager
 * (LibreTranslate). Every way a piece can end, including the timeout, reaches pieceDone().
 * pieceDone() asks failureOf() for a reason, parses the body, then either sends the next piece or
 * emits translated() with the joined text. busy_ gates every late callback, so cancel() or fail()
 * silences anything still in flight, and check_ plays the same role for the connection check.
 */
#include "frames/readtran/TranslationClient.h"

#include "frames/readtran/RawHttpGet.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// Where a service is, for messages: no user info, path or query (a V2 query holds the key).
QString place(const QUrl& url, const QString& fallback) {
    if (!url.isValid() || url.host().isEmpty()) return fallback.section(QLatin1Char('?'), 0, 0);
    return url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
}

QString place(const TranslationService& service) {
    return place(QUrl(service.url), service.url);
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const int defaultPort =
        a.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort) == b.port(defaultPort);
}

bool isRedirect(int status) {
    // Only these statuses are followed by hand on the V2 path; any other 3xx is reported by
    // failureOf.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString sizeText() {
    // Integer division, so the cap is shown in whole mebibytes, rounded down.
    return QStringLiteral("%1 MB").arg(TranslationRequest::kMaxAnswerBytes / (1024 * 1024));
}

// What went wrong on the way, as a clause of a sentence.
QString networkReason(QNetworkReply::NetworkError error) {
    // failureOf checks timeout and oversize first, so the cancellation that follows those aborts
    // never reaches this mapping as the reason.
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
            return QStringLiteral("连接被拒绝（翻译服务没有运行？）");
        case QNetworkReply::RemoteHostClosedError:
            return QStringLiteral("服务在应答完成前关闭了连接");
        case QNetworkReply::HostNotFoundError:
            return QStringLiteral("找不到服务的主机");
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
            return QStringLiteral("连接中途被中断");
        case QNetworkReply::SslHandshakeFailedError:
            return QStringLiteral("安全连接（SSL）建立失败");
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::BackgroundRequestNotAllowedError:
            return QStringLiteral("网络暂时不可用");
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
        case QNetworkReply::UnknownProxyError:
            return QStringLiteral("无法通过代理服务器连接");
        case QNetworkReply::TooManyRedirectsError:
            return QStringLiteral("服务转向的次数过多");
        case QNetworkReply::ProtocolUnknownError:
        case QNetworkReply::ProtocolInvalidOperationError:
            return QStringLiteral("服务地址的协议无法使用");
        case QNetworkReply::ProtocolFailure:
            return QStringLiteral("服务的应答不完整或不符合 HTTP 格式（例如长度与声明的不符）");
        default:
            return QStringLiteral("网络传输出错，原因不明");
    }
}

}  // namespace

TranslationClient::TranslationClient(QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)) {
    timeout_.setSingleShot(true);
    // The empty Outcome still fails, because failureOf looks at timedOut_ before anything else.
    // dropRequest runs first so the LibreTranslate reply's own finished handler cannot report the
    // piece a second time.
    connect(&timeout_, &QTimer::timeout, this, [this] {
        timedOut_ = true;
        dropRequest();
        pieceDone({});
    });
    checkTimeout_.setSingleShot(true);
    // No answer within the timeout means unreachable. checkDone ignores this if the check has
    // already ended.
    connect(&checkTimeout_, &QTimer::timeout, this, [this] { checkDone(false); });
}

TranslationClient::~TranslationClient() {
    // Aborts both outstanding requests so none of their handlers run against a destroyed client.
    cancel();
    cancelCheck();
}

void TranslationClient::translate(const QString& text, const QString& from, const QString& to) {
    // A second call while busy is dropped silently, and the running translation continues.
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
            fail(
                QStringLiteral("翻译服务的地址“%1”不是 http 或 https 网址。").arg(place(service_)));
        });
        return;
    }
    sendPiece();
}

void TranslationClient::sendPiece() {
    // Reset for each piece. Redirect hops inside one piece call sendV2 directly, so they keep both
    // the count and the clock.
    timedOut_ = false;
    redirects_ = 0;
    const QString& piece = pieces_.at(next_);
    if (service_.kind == TranslationService::Kind::V2) {
        sendV2(TranslationRequest::v2Target(service_, piece, from_, to_));
    } else {
        sendLibre(piece);
    }
    // One clock for the whole exchange, redirects and a slow body included. Started after the
    // request so an address that fails at once is not also timed out.
    if (busy_ && (get_ || reply_)) timeout_.start(service_.timeoutMs);
}

void TranslationClient::sendV2(const QByteArray& target) {
    auto* get = new RawHttpGet(TranslationRequest::kMaxAnswerBytes, this);
    get_ = get;
    // target is captured so that a relative Location can be resolved against the address this hop
    // actually asked for.
    connect(get, &RawHttpGet::finished, this, [this, get, target] {
        get_ = nullptr;
        get->deleteLater();
        Outcome outcome{get->status(), get->error(), get->body(), get->tooLarge(), {}};
        if (isRedirect(outcome.status) && !get->location().isEmpty()) {
            const QUrl server(service_.url);
            const QUrl here = QUrl::fromEncoded(
                server.toEncoded(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment) +
                target);
            const QUrl there = here.resolved(QUrl::fromEncoded(get->location()));
            if (!sameOrigin(there, server)) {
                outcome.refusedRedirect = there;
            } else if (++redirects_ > kMaxRedirects) {
                outcome.error = QNetworkReply::TooManyRedirectsError;
            } else {
                // Only path and query are sent on, because the origin was just checked to be the
                // server's. The leading '/' is restored when the path is empty.
                QByteArray next = there.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority |
                                                  QUrl::RemoveFragment);
                if (!next.startsWith('/')) next.prepend('/');
                sendV2(next);
                return;
            }
        }
        pieceDone(outcome);
    });
    get->start(QUrl(service_.url), target);
}

void TranslationClient::sendLibre(const QString& piece) {
    QNetworkRequest request(TranslationRequest::libreUrl(service_));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // The body holds the key: a redirect elsewhere must not get it (Qt's default follows any
    // redirect that is not to plain http).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    QNetworkReply* reply =
        network_->post(request, TranslationRequest::libreBody(service_, piece, from_, to_));
    reply_ = reply;
    replyBody_.clear();
    replyTooLarge_ = false;
    // Marks the answer as too large and aborts. The finished handler still runs and reports the
    // oversize.
    const auto refuse = [this, reply] {
        replyTooLarge_ = true;
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, refuse] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length over the cap is refused before any of the body is read.
        if (length.isValid() && length.toLongLong() > TranslationRequest::kMaxAnswerBytes) {
            refuse();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, refuse] {
        if (replyTooLarge_) return;
        // Reads at most one byte past the cap, which is enough to tell an over-limit body from one
        // of exactly kMaxAnswerBytes, without buffering more.
        replyBody_ += reply->read(TranslationRequest::kMaxAnswerBytes + 1 - replyBody_.size());
        if (replyBody_.size() > TranslationRequest::kMaxAnswerBytes) refuse();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply_ = nullptr;
        reply->deleteLater();
        Outcome outcome;
        outcome.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        outcome.error = reply->error();
        if (!replyTooLarge_) {
            // Collects whatever is left unread when the reply finishes, under the same
            // one-byte-over limit.
            replyBody_ += reply->read(TranslationRequest::kMaxAnswerBytes + 1 - replyBody_.size());
            replyTooLarge_ = replyBody_.size() > TranslationRequest::kMaxAnswerBytes;
        }
        outcome.tooLarge = replyTooLarge_;
        outcome.body = std::exchange(replyBody_, {});
        // When Qt stops at a redirect under the same-origin policy, the Location header, resolved
        // against the reply URL, is kept so the message can name where the service pointed.
        if (outcome.error == QNetworkReply::InsecureRedirectError) {
            outcome.refusedRedirect =
                reply->url().resolved(reply->header(QNetworkRequest::LocationHeader).toUrl());
        }
        pieceDone(outcome);
    });
}

void TranslationClient::pieceDone(const Outcome& outcome) {
    timeout_.stop();
    // A cancelled or failed translation ignores late outcomes. The timer is stopped regardless.
    if (!busy_) return;
    answered_ = outcome.status > 0;
    QString reason = failureOf(outcome);
    TranslationRequest::Answer answer;
    if (reason.isEmpty()) {
        answer = service_.kind == TranslationService::Kind::V2
                     ? TranslationRequest::parseV2(outcome.body)
                     : TranslationRequest::parseLibre(outcome.body);
        if (!answer.ok) reason = answer.error;
    }
    // Caps the joined translation as well as each piece, so many small V2 answers cannot add up
    // past the limit.
    if (reason.isEmpty() &&
        joined_.size() + answer.text.size() > TranslationRequest::kMaxAnswerBytes) {
        reason = QStringLiteral("译文超过 %1，已放弃，没有显示。").arg(sizeText());
    }
    if (!reason.isEmpty()) {
        fail(reason);
        return;
    }
    // The source piece's trailing whitespace is appended after its translation, so the joined text
    // keeps the gaps that separated the pieces.
    joined_ += answer.text + TranslationRequest::trailingSpace(pieces_.at(next_));
    if (++next_ < pieces_.size()) {
        sendPiece();
        return;
    }
    busy_ = false;
    pieces_.clear();
    // exchange leaves joined_ empty for the next translate().
    emit translated(std::exchange(joined_, {}));
}

void TranslationClient::fail(const QString& reason) {
    // State is cleared before emitting, so a handler of failed() may start a new translation at
    // once.
    busy_ = false;
    pieces_.clear();
    joined_.clear();
    emit failed(reason);
}

// Built from codes: a reply's errorString holds the whole URL, a V2 key included.
QString TranslationClient::failureOf(const Outcome& outcome) const {
    // Order matters here: a timeout or oversize abort also carries a network error, and must be
    // reported as what it is.
    if (timedOut_) {
        return QStringLiteral("翻译服务 %1 在 %2 秒内没有完成应答（超时）。")
            .arg(place(service_))
            .arg(service_.timeoutMs / 1000.0, 0, 'g', 3);
    }
    if (outcome.tooLarge) {
        return QStringLiteral("翻译服务的应答超过 %1，已放弃，没有显示。").arg(sizeText());
    }
    if (!outcome.refusedRedirect.isEmpty()) {
        return QStringLiteral("翻译服务要求转到另一个地址（%1）；为保护密钥，没有转过去。")
            .arg(TranslationRequest::shortDetail(
                place(outcome.refusedRedirect, outcome.refusedRedirect.toString())));
    }
    if (outcome.status >= 400) {
        // Any JSON "error" string the service sent is added, shortened, after a colon.
        const QString said = TranslationRequest::serviceReason(outcome.body);
        return QStringLiteral("翻译服务返回错误 HTTP %1%2。")
            .arg(outcome.status)
            .arg(said.isEmpty() ? QString() : QStringLiteral("：") + said);
    }
    // A 3xx that was not followed, for example a V2 redirect without a Location header.
    if (outcome.status >= 300 && outcome.error == QNetworkReply::NoError) {
        return QStringLiteral("翻译服务返回转向 HTTP %1，没有给出译文。").arg(outcome.status);
    }
    // Status 0 with no error still counts as no connection, since no HTTP answer arrived.
    if (outcome.error != QNetworkReply::NoError || outcome.status == 0) {
        return QStringLiteral("无法连接翻译服务 %1：%2。")
            .arg(place(service_), networkReason(outcome.error));
    }
    return {};
}

void TranslationClient::dropRequest() {
    if (QNetworkReply* reply = reply_) {
        reply_ = nullptr;
        // Disconnected before abort so the abort's finished signal does not reach pieceDone.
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

// Unlike fail(), nothing is emitted. The caller learns of the end only by having called this.
void TranslationClient::cancel() {
    timeout_.stop();
    busy_ = false;
    pieces_.clear();
    joined_.clear();
    dropRequest();
}

void TranslationClient::checkConnection() {
    // A check already running is left to finish, and no second one starts.
    if (check_) return;
    if (!TranslationRequest::isWebAddress(service_)) {
        // Deferred so that connectionChecked() always arrives after the call returns, as on the
        // network path.
        QTimer::singleShot(0, this, [this] { emit connectionChecked(false); });
        return;
    }
    QNetworkRequest request(TranslationRequest::checkUrl(service_));
    // Any HTTP answer shows the service is there, a redirect too: nothing is followed or read.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = network_->get(request);
    check_ = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        // The status is known once headers arrive, so reachability is reported without waiting for
        // the body.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) checkDone(true);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        checkDone(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    });
    checkTimeout_.start(service_.timeoutMs);
}

void TranslationClient::checkDone(bool reachable) {
    // Only the first of metaDataChanged, finished and the timeout reports. cancelCheck clears
    // check_ before the signal.
    if (!check_) return;
    cancelCheck();
    emit connectionChecked(reachable);
}

void TranslationClient::cancelCheck() {
    checkTimeout_.stop();
    if (QNetworkReply* reply = check_) {
        check_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}
