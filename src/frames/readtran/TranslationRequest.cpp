/*
 * Builds and reads the wire forms for the two kinds of translation service that TranslationClient
 * talks to. fromSettings reads the service from the "ReadTran" settings section. The address
 * helpers derive request URLs from the configured base address, and splitForV2 cuts long text so
 * that each fully percent-encoded V2 request stays within a size limit. The parse functions turn a
 * V2 XML body or a LibreTranslate JSON body into an Answer. shortDetail trims service-supplied
 * text for display.
 */
#include "frames/readtran/TranslationRequest.h"

#include "core/Settings.h"
#include "frames/readtran/ReadTranText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

TranslationService TranslationService::fromSettings(const Settings& settings) {
    const QString section = QStringLiteral("ReadTran");
    TranslationService service;
    const QString kind = settings.readString(section, QStringLiteral("ServiceKind"),
                                             QStringLiteral("libretranslate"));
    // Only "v2", in any case and with surrounding spaces trimmed, selects V2. Every other value,
    // including an empty one, means LibreTranslate.
    service.kind = kind.trimmed().compare(QLatin1String("v2"), Qt::CaseInsensitive) == 0
                       ? Kind::V2
                       : Kind::LibreTranslate;
    service.url = settings.readString(section, QStringLiteral("ServiceUrl"), service.url).trimmed();
    service.apiKey = settings.readString(section, QStringLiteral("ApiKey"), QString());
    const int timeout = settings.readInteger(section, QStringLiteral("TimeoutMs"), 15000);
    // Zero or a negative value falls back to 15000 ms.
    service.timeoutMs = timeout > 0 ? timeout : 15000;
    return service;
}

namespace TranslationRequest {
namespace {

QString base(const TranslationService& service) {
    QString url = service.url;
    while (url.endsWith(QLatin1Char('/'))) url.chop(1);
    return url;
}

qsizetype encodedSize(const QString& text) {
    // Exact for encodeAllBytes, which writes every UTF-8 byte as three characters.
    return text.toUtf8().size() * 3;
}

// The longest head of text (whole characters) that fits into maxEncoded.
qsizetype fittingHead(const QString& text, int maxEncoded) {
    qsizetype used = 0, i = 0;
    while (i < text.size()) {
        // A surrogate pair is measured as one step, so a head never ends between its two halves.
        const qsizetype step = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const qsizetype cost = encodedSize(text.mid(i, step));
        if (used + cost > maxEncoded) break;
        used += cost;
        i += step;
    }
    // At least one character, so splitLong always makes progress even when a single character
    // exceeds maxEncoded.
    return std::max<qsizetype>(i, 1);
}

// A sentence too long for one request: cut after the last space or comma that fits, else
// between characters.
QStringList splitLong(QString sentence, int maxEncoded) {
    QStringList parts;
    while (encodedSize(sentence) > maxEncoded) {
        const qsizetype head = fittingHead(sentence, maxEncoded);
        qsizetype cut = head;
        // The search stops above half the head. With a head of 10, only cuts at 10 down to 6 are
        // tried, so no piece ends up shorter than half of what fits.
        for (qsizetype k = head; k > head / 2; --k) {
            const QChar c = sentence[k - 1];
            // Breaks after whitespace, an ASCII comma, a fullwidth comma or an ideographic comma.
            if (c.isSpace() || c == QLatin1Char(',') || c == QChar(0xFF0C) || c == QChar(0x3001)) {
                cut = k;
                break;
            }
        }
        parts << sentence.left(cut);
        sentence.remove(0, cut);
    }
    if (!sentence.isEmpty()) parts << sentence;
    return parts;
}

}  // namespace

QString libreCode(const QString& code) {
    if (code == QLatin1String("zh-CHS")) return QStringLiteral("zh");
    if (code == QLatin1String("zh-CHT")) return QStringLiteral("zt");
    return code;
}

bool isWebAddress(const TranslationService& service) {
    const QUrl url(service.url, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QByteArray encodeAllBytes(const QString& text) {
    // Every byte is encoded, letters included, so the encoded size is always three times the UTF-8
    // size.
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char byte : utf8) {
        const auto b = static_cast<unsigned char>(byte);
        out += '%';
        out += hex[b >> 4];
        out += hex[b & 0x0F];
    }
    return out;
}

QByteArray v2Target(const TranslationService& service, const QString& text, const QString& from,
                    const QString& to) {
    // Returns a request target (path plus query), not a full URL. A base path such as "/svc" is
    // kept in front of the V2 route.
    QByteArray path = QUrl(base(service)).path(QUrl::FullyEncoded).toLatin1();
    return path + "/V2/http.svc/Translate?appId=" + QUrl::toPercentEncoding(service.apiKey) +
           "&text=" + encodeAllBytes(text) + "&from=" + QUrl::toPercentEncoding(from) +
           "&to=" + QUrl::toPercentEncoding(to);
}

QUrl libreUrl(const TranslationService& service) {
    return QUrl(base(service) + QStringLiteral("/translate"));
}

QByteArray libreBody(const TranslationService& service, const QString& text, const QString& from,
                     const QString& to) {
    QJsonObject body{{QStringLiteral("q"), text},
                     {QStringLiteral("source"), libreCode(from)},
                     {QStringLiteral("target"), libreCode(to)}};
    // The key field is sent only when a key is configured.
    if (!service.apiKey.isEmpty()) body.insert(QStringLiteral("api_key"), service.apiKey);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QUrl checkUrl(const TranslationService& service) {
    // The LibreTranslate check asks for /languages. V2 asks for the root, since any HTTP answer is
    // enough.
    if (service.kind == TranslationService::Kind::LibreTranslate) {
        return QUrl(base(service) + QStringLiteral("/languages"));
    }
    return QUrl(base(service) + QLatin1Char('/'));
}

QStringList splitForV2(const QString& text, int maxEncoded) {
    QStringList pieces;
    QString current;
    for (const QString& sentence : ReadTranText::sentences(text)) {
        // Whole sentences are packed into the current piece while the encoded total fits.
        if (encodedSize(current + sentence) <= maxEncoded) {
            current += sentence;
            continue;
        }
        if (!current.isEmpty()) pieces << current;
        current.clear();
        if (encodedSize(sentence) <= maxEncoded) {
            current = sentence;
        } else {
            QStringList parts = splitLong(sentence, maxEncoded);
            // The last part of a split sentence stays open, so following sentences can join it.
            current = parts.takeLast();
            pieces << parts;
        }
    }
    if (!current.isEmpty()) pieces << current;
    return pieces;
}

QString trailingSpace(const QString& piece) {
    qsizetype i = piece.size();
    while (i > 0 && piece[i - 1].isSpace()) --i;
    return piece.mid(i);
}

Answer parseV2(const QByteArray& body) {
    QXmlStreamReader xml(body);
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
        // A DTD stops the scan, and the document is then rejected as invalid.
        if (xml.tokenType() == QXmlStreamReader::DTD) break;
    }
    if (xml.isStartElement()) {
        // The first element must hold text only, and a child element makes this an error.
        const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        // The rest of the document must be well-formed too.
        while (!xml.hasError() && !xml.atEnd()) xml.readNext();
        if (!xml.hasError()) return {true, text, {}};
    }
    return {false, {}, QStringLiteral("翻译服务的应答不是有效的 XML。")};
}

Answer parseLibre(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return {false, {}, QStringLiteral("翻译服务的应答不是有效的 JSON。")};
    }
    const QJsonValue text = doc.object().value(QStringLiteral("translatedText"));
    if (text.isString()) return {true, text.toString(), {}};
    // Without translatedText, a JSON "error" string, if present, becomes the reason.
    const QString reason = serviceReason(body);
    if (!reason.isEmpty()) return {false, {}, QStringLiteral("翻译服务报告：%1").arg(reason)};
    return {false, {}, QStringLiteral("翻译服务的应答中没有译文（translatedText）。")};
}

QString serviceReason(const QByteArray& body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) return {};
    const QJsonValue error = doc.object().value(QStringLiteral("error"));
    return error.isString() ? shortDetail(error.toString()) : QString();
}

QString shortDetail(const QString& text) {
    // Only four times kMaxDetail characters are simplified, which bounds the work on a huge body.
    QString line = text.left(kMaxDetail * 4).simplified();
    if (line.size() > kMaxDetail) {
        // One place is kept for the ellipsis, and a high surrogate left at the end is dropped with
        // it.
        line.truncate(kMaxDetail - 1);
        if (line.back().isHighSurrogate()) line.chop(1);
        line += QChar(0x2026);
    }
    // A zero-width space is a line-break opportunity: a 200-letter word still wraps.
    constexpr int kRun = 40;
    QString out;
    int run = 0;
    for (const QChar c : line) {
        run = c.isSpace() ? 0 : run + 1;
        // In a run of 100 letters, a zero-width space lands after the 40th and after the 80th. It
        // never goes between the two halves of a surrogate pair.
        if (run > kRun && !c.isLowSurrogate()) {
            out += QChar(0x200B);
            run = 1;
        }
        out += c;
    }
    return out;
}

}  // namespace TranslationRequest
