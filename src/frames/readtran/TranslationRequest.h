#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

class Settings;

// The translation service of the read-and-translate frame, as the learner (or a school) set it
// up in Config.ini [ReadTran]. Two kinds of service speak the same inputs (text, from, to) and
// return the translated text: a self-hosted LibreTranslate, and the classic "V2" GET interface.
struct TranslationService {
    enum class Kind { LibreTranslate, V2 };

    Kind kind = Kind::LibreTranslate;
    QString url = QStringLiteral("http://127.0.0.1:5000");
    QString apiKey;  // a secret: never logged, never put into a message
    int timeoutMs = 15000;

    static TranslationService fromSettings(const Settings& settings);
};

// Building requests and reading answers, free of any network object so every byte can be
// checked.
namespace TranslationRequest {

// The language codes of the frame's lists: "es", "zh-CHS", "zh-CHT". LibreTranslate names the
// two Chinese scripts "zh" and "zt".
QString libreCode(const QString& code);

// True for an http or https address with a host: nothing else (a local file, say) is asked.
bool isWebAddress(const TranslationService& service);

// Every UTF-8 byte of text as "%" + two lower-case hex digits, letters and digits included.
QByteArray encodeAllBytes(const QString& text);

// The request target of the V2 GET: <url's path>/V2/http.svc/Translate?appId=…&text=…&from=…&to=…,
// exactly as it goes on the request line.
QByteArray v2Target(const TranslationService& service, const QString& text, const QString& from,
                    const QString& to);
// POST <url>/translate and its JSON body {q, source, target[, api_key]}.
QUrl libreUrl(const TranslationService& service);
QByteArray libreBody(const TranslationService& service, const QString& text, const QString& from,
                     const QString& to);
// What the connection check asks for: LibreTranslate's language list, or the V2 service root.
QUrl checkUrl(const TranslationService& service);

// The longest text one V2 GET may carry, counted in encoded characters (3 per UTF-8 byte); kept
// well under the URL limits of common servers and proxies.
inline constexpr int kMaxEncodedText = 3000;

// Splits text for the V2 kind: pieces of at most maxEncoded encoded characters, cut after the
// end of a sentence where possible, else after a space or comma, else between characters. The
// pieces joined give the text back unchanged.
QStringList splitForV2(const QString& text, int maxEncoded = kMaxEncodedText);

// The whitespace a piece ends with, kept between the translated pieces when they are joined.
QString trailingSpace(const QString& piece);

// The largest answer body taken from the service, and the longest translation shown: anything
// bigger is refused whole (a real translation of a pane's text is far smaller).
inline constexpr qsizetype kMaxAnswerBytes = 1024 * 1024;
// The longest piece of the service's own wording put into a message.
inline constexpr int kMaxDetail = 200;

// An answer read from a response body: the text, or why there is none (in Chinese, for the
// learner's message box).
struct Answer {
    bool ok = false;
    QString text;
    QString error;
};

// The V2 answer: an XML document whose root element's text is the translation. A document
// type declaration is refused: its entities could blow a small answer up to gigabytes.
Answer parseV2(const QByteArray& body);
// The LibreTranslate answer: a JSON object with "translatedText" (or "error" on failure).
Answer parseLibre(const QByteArray& body);
// The service's own reason in an error body (LibreTranslate's "error"), empty when none; made
// short by shortDetail().
QString serviceReason(const QByteArray& body);
// A text from outside put into a message: one line, at most kMaxDetail characters (cut with
// "…"), long runs without a space given break points so a message box can wrap them.
QString shortDetail(const QString& text);

}  // namespace TranslationRequest
