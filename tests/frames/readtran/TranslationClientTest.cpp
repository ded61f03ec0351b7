/*
 * Drives TranslationClient against StubService servers on the local host and checks both what goes
 * over the wire and what comes back. Each test configures a TranslationService with setService,
 * giving its kind, URL, key and timeout. translate then waits on an event loop for exactly one
 * translated or failed signal. The test inspects the Outcome and the requests the stub recorded.
 * Cases cover request encoding, splitting of long V2 text, failure reasons, refused and silent
 * servers, redirects, answer size limits and a timeout over the whole exchange;
 * TranslationRequest's static helpers are also tested directly.
 */
#include "StubService.h"
#include "frames/readtran/TranslationClient.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

namespace {

// A recognisable key, so failure tests can check that no reason ever contains it.
const QString kKey = QStringLiteral("0123456789abcdef0123456789ABCDEF01234567");

// Builds a service with the test key and a 5 s timeout unless the caller gives others.
TranslationService service(TranslationService::Kind kind, const QString& url,
                           const QString& key = kKey, int timeoutMs = 5000) {
    TranslationService s;
    s.kind = kind;
    s.url = url;
    s.apiKey = key;
    s.timeoutMs = timeoutMs;
    return s;
}

// Runs one translation and waits for its outcome: the text, or the failure reason.
struct Outcome {
    bool ok = false;
    QString text;
    QString reason;
};

Outcome translate(TranslationClient& client, const QString& text, const QString& from = "es",
                  const QString& to = "zh-CHS") {
    // The spies attach before translate so a signal emitted during the call itself is still
    // caught.
    QSignalSpy done(&client, &TranslationClient::translated);
    QSignalSpy failed(&client, &TranslationClient::failed);
    client.translate(text, from, to);
    EXPECT_TRUE(client.busy());
    // Waits for the answer (a signal), never for a fixed time; 10 s only guards a hang.
    QEventLoop loop;
    QObject::connect(&client, &TranslationClient::translated, &loop, &QEventLoop::quit);
    QObject::connect(&client, &TranslationClient::failed, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // The loop runs only while busy, so a client that has already finished does not leave exec
    // waiting for the 10 s guard.
    if (client.busy()) loop.exec();
    EXPECT_FALSE(client.busy());
    // Exactly one of the two signals must fire; if the guard fired instead, neither spy holds
    // anything and a default, failed Outcome is returned.
    EXPECT_EQ(done.size() + failed.size(), 1);
    // first().first() is the first argument of the first emission.
    if (!done.isEmpty()) return {true, done.first().first().toString(), {}};
    if (!failed.isEmpty()) return {false, {}, failed.first().first().toString()};
    return {};
}

// Wraps text in the serialized-string XML root a V2 answer carries, escaping it so markup in the
// text cannot break the document.
QByteArray v2Answer(const QString& text) {
    return "<string xmlns=\"http://schemas.microsoft.com/2003/10/Serialization/\">" +
           text.toHtmlEscaped().toUtf8() + "</string>";
}

// The text of a V2 request line, percent-decoded.
QString textOf(const StubService::Request& request) {
    const QByteArray line = request.line;
    // Takes the bytes between "&text=" and "&from=", relying on the parameter order the first V2
    // test expects.
    const qsizetype start = line.indexOf("&text=") + 6;
    const QByteArray encoded = line.mid(start, line.indexOf("&from=") - start);
    return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
}

}  // namespace

TEST(TranslationClient, V2SendsEveryByteEncodedAndReadsTheXmlRootText) {
    StubService stub;
    stub.answer = [](const StubService::Request&) {
        return StubService::Reply{200, "application/xml", v2Answer(QStringLiteral("什么？"))};
    };
    TranslationClient client;
    client.setService(service(TranslationService::Kind::V2, stub.url()));

    const Outcome outcome = translate(client, QStringLiteral("¿Qué?"));

    ASSERT_EQ(stub.received.size(), 1);
    // Seven UTF-8 bytes, letters too, each as "%" and two lower-case hex digits.
    EXPECT_EQ(stub.received[0].line.toStdString(),
              "GET /V2/http.svc/Translate?appId=" + kKey.toStdString() +
                  "&text=%c2%bf%51%75%c3%a9%3f&from=es&to=zh-CHS HTTP/1.1");
    EXPECT_EQ(stub.received[0].headers.value("host"), stub.url().mid(7).toLatin1());
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.text, QStringLiteral("什么？"));
}

TEST(TranslationClient, LibreTranslatePostsJsonWithMappedCodesAndOptionalKey) {
    struct Case {
        QString key;
        QString from, to;
        QString source, target;
    };
    // zh-CHS and zh-CHT become zh and zt in the LibreTranslate body while es passes through. An
    // empty key must leave out api_key entirely.
    const Case cases[] = {
        {kKey, "es", "zh-CHS", "es", "zh"},
        {QString(), "zh-CHT", "es", "zt", "es"},
    };
    for (const Case& c : cases) {
        // A fresh stub per case keeps received down to this case's single request.
        StubService stub;
        stub.answer = [](const StubService::Request&) {
            return StubService::Reply{200, "application/json",
                                      R"({"translatedText":"你好，世界！"})"};
        };
        TranslationClient client;
        client.setService(service(TranslationService::Kind::LibreTranslate, stub.url(), c.key));

        const Outcome outcome = translate(client, QStringLiteral("¡Hola, mundo!"), c.from, c.to);

        ASSERT_EQ(stub.received.size(), 1);
        const StubService::Request& request = stub.received[0];
        EXPECT_EQ(request.line, "POST /translate HTTP/1.1");
        EXPECT_TRUE(request.headers.value("content-type").startsWith("application/json"));
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        EXPECT_EQ(body.value("q").toString(), QStringLiteral("¡Hola, mundo!"));
        EXPECT_EQ(body.value("source").toString(), c.source);
        EXPECT_EQ(body.value("target").toString(), c.target);
        // api_key must be present exactly when a key is set.
        EXPECT_EQ(body.contains("api_key"), !c.key.isEmpty());
        if (!c.key.isEmpty()) {
            EXPECT_EQ(body.value("api_key").toString(), c.key);
        }
        EXPECT_TRUE(outcome.ok);
        EXPECT_EQ(outcome.text, QStringLiteral("你好，世界！"));
    }
}

TEST(TranslationClient, FailuresGiveAReasonAndNeverTheKey) {
    using Kind = TranslationService::Kind;
    struct Case {
        const char* name;
        Kind kind;
        int status;
        QByteArray body;
        QString expected;  // part of the reason
        QByteArray raw = {};
    };
    // Each case sends either a status and body, or its raw bytes followed by a close. The raw
    // cases promise more than they deliver. Two give Content-Length 100 with a short body. One
    // gives a chunk sized hexadecimal 10, that is 16 bytes, with only three bytes after it.
    const Case cases[] = {
        {"v2 server error", Kind::V2, 500, "oops", QStringLiteral("HTTP 500")},
        {"libre server error", Kind::LibreTranslate, 500, "{}", QStringLiteral("HTTP 500")},
        {"libre refuses with its reason", Kind::LibreTranslate, 400,
         R"({"error":"Invalid API key"})", QStringLiteral("Invalid API key")},
        {"v2 answer not xml", Kind::V2, 200, "Hola<<<", QStringLiteral("XML")},
        {"v2 answer with nested markup", Kind::V2, 200, "<html><b>x</b></html>",
         QStringLiteral("XML")},
        {"libre answer not json", Kind::LibreTranslate, 200, "<html>busy</html>",
         QStringLiteral("JSON")},
        {"libre answer without text", Kind::LibreTranslate, 200, R"({"detected":"es"})",
         QStringLiteral("translatedText")},
        {"libre reason of 5000 letters cut", Kind::LibreTranslate, 500,
         R"({"error":")" + QByteArray(5000, 'x') + R"("})", QStringLiteral("…")},
        // Raw answers that end before they are whole.
        {"libre length that lies", Kind::LibreTranslate, 0, "", QStringLiteral("应答完成前"),
         "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"translatedText\""},
        {"v2 length that lies", Kind::V2, 0, "", QStringLiteral("不完整"),
         "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<string>"},
        {"v2 chunk that never ends", Kind::V2, 0, "", QStringLiteral("不完整"),
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StubService stub;
        // Capturing the case by reference is fine because the loop variable outlives the stub that
        // calls the lambda.
        stub.answer = [&c](const StubService::Request&) {
            StubService::Reply reply{c.status, "text/plain", c.body};
            reply.raw = c.raw;
            return reply;
        };
        TranslationClient client;
        client.setService(service(c.kind, stub.url()));

        const Outcome outcome = translate(client, QStringLiteral("Hola"));

        EXPECT_FALSE(outcome.ok);
        // Only a fragment of the reason is checked, leaving the wording around it free to change.
        EXPECT_TRUE(outcome.reason.contains(c.expected)) << outcome.reason.toStdString();
        EXPECT_FALSE(outcome.reason.contains(kKey)) << outcome.reason.toStdString();
        // A sentence of readable length that a message box can wrap, never a bare code.
        EXPECT_LT(outcome.reason.size(), 300);
        EXPECT_FALSE(outcome.reason.contains(QStringLiteral("代码")));
        EXPECT_TRUE(outcome.reason.endsWith(QStringLiteral("。")));
        int run = 0;
        for (const QChar ch : outcome.reason) {
            // run counts characters since the last place a line can wrap. Whitespace, a zero-width
            // space or any character above U+2E80 resets it. So the 5000-letter error must be cut
            // or broken well before 61 such characters in a row.
            run = ch.isSpace() || ch == QChar(0x200B) || ch.unicode() > 0x2E80 ? 0 : run + 1;
            EXPECT_LE(run, 60) << outcome.reason.toStdString();
        }
    }
}

TEST(TranslationClient, ClosedPortSilentServerAndNonWebAddressFailWithoutBlocking) {
    // A file URL and a bare host with no scheme both count as non-web addresses and must fail with
    // that reason.
    for (const QString& url : {QStringLiteral("file:///etc/hosts"), QStringLiteral("127.0.0.1")}) {
        TranslationClient client;
        client.setService(service(TranslationService::Kind::LibreTranslate, url));
        const Outcome outcome = translate(client, QStringLiteral("Hola"));
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.reason.contains(QStringLiteral("不是 http 或 https 网址")))
            << outcome.reason.toStdString();
    }
    {
        TranslationClient client;
        // closedUrl's port has no listener, so the reason must report the refused connection,
        // still without the key.
        client.setService(service(TranslationService::Kind::V2, StubService::closedUrl()));
        const Outcome outcome = translate(client, QStringLiteral("Hola"));
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.reason.contains(QStringLiteral("连接被拒绝")))
            << outcome.reason.toStdString();
        EXPECT_FALSE(outcome.reason.contains(kKey));
    }
    {
        StubService stub;
        stub.answer = [](const StubService::Request&) {
            StubService::Reply reply;
            reply.silent = true;
            return reply;
        };
        TranslationClient client;
        // A 300 ms timeout against a server that never answers. Exactly one request must reach it,
        // so the client made no second attempt.
        client.setService(service(TranslationService::Kind::LibreTranslate, stub.url(), kKey, 300));
        const Outcome outcome = translate(client, QStringLiteral("Hola"));
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.reason.contains(QStringLiteral("超时")))
            << outcome.reason.toStdString();
        EXPECT_EQ(stub.received.size(), 1);
    }
}

TEST(TranslationClient, LongV2TextGoesInSentencePiecesAndTheAnswersAreJoined) {
    StubService stub;
    int n = 0;
    // Numbering the answers lets the joined outcome show the pieces came back in order.
    stub.answer = [&n](const StubService::Request&) {
        return StubService::Reply{200, "application/xml",
                                  v2Answer(QStringLiteral("译%1").arg(++n))};
    };
    TranslationClient client;
    client.setService(service(TranslationService::Kind::V2, stub.url()));
    QString text;
    // Sixty sentences with a newline after every tenth, too long for one V2 request as the check
    // on received requires.
    for (int i = 0; i < 60; ++i) {
        text += QStringLiteral("Esta es la frase número %1 del texto largo.%2")
                    .arg(i)
                    .arg(i % 10 == 9 ? "\n" : " ");
    }

    const Outcome outcome = translate(client, text);

    ASSERT_GT(stub.received.size(), 1);
    QString sent;
    QString expected;
    for (int i = 0; i < stub.received.size(); ++i) {
        const QString piece = textOf(stub.received[i]);
        // Every UTF-8 byte travels as "%" and two hex digits, so three encoded characters per byte
        // must fit kMaxEncodedText.
        EXPECT_LE(piece.toUtf8().size() * 3, TranslationRequest::kMaxEncodedText);
        // Every piece but the last ends a sentence.
        if (i + 1 < stub.received.size()) {
            EXPECT_TRUE(piece.trimmed().endsWith(QLatin1Char('.'))) << piece.toStdString();
        }
        sent += piece;
        // Each translation is followed by its piece's trailing whitespace, so spaces and newlines
        // between sentences survive the join.
        expected += QStringLiteral("译%1").arg(i + 1) + TranslationRequest::trailingSpace(piece);
    }
    EXPECT_EQ(sent, text);  // nothing cut
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.text, expected);
}

TEST(TranslationRequest, SplitForV2KeepsEveryCharacterWithinTheLimit) {
    struct Case {
        const char* name;
        QString text;
        int limit;
    };
    // The limit counts percent-encoded characters. An emoji is four UTF-8 bytes, twelve
    // characters, so limit 24 allows two per piece. 100 single-byte x's at limit 30 need pieces of
    // at most ten.
    const Case cases[] = {
        {"short text is one piece", QStringLiteral("Hola. Adiós."), 3000},
        {"sentences", QStringLiteral("Uno dos tres. Cuatro cinco seis! Siete ocho?"), 60},
        {"one long sentence cut at spaces", QStringLiteral("palabra ").repeated(40), 90},
        {"no space at all", QStringLiteral("x").repeated(100), 30},
        {"chinese", QStringLiteral("我们学习西班牙语。你好吗？我很好！").repeated(5), 90},
        {"surrogate pairs stay whole", QStringLiteral("😀").repeated(10), 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList pieces = TranslationRequest::splitForV2(c.text, c.limit);
        EXPECT_EQ(pieces.join(QString()), c.text);
        for (const QString& piece : pieces) {
            EXPECT_FALSE(piece.isEmpty());
            EXPECT_LE(TranslationRequest::encodeAllBytes(piece).size(), c.limit);
            // A piece ending in a high surrogate would split a pair across two requests.
            EXPECT_FALSE(piece.back().isHighSurrogate());
        }
    }
}

TEST(TranslationClient, ConnectionCheckIsARealRequest) {
    StubService stub;
    stub.answer = [](const StubService::Request&) {
        return StubService::Reply{200, "application/json", R"([{"code":"es"}])"};
    };
    const struct {
        QString url;
        bool reachable;
        int requests;
    } cases[] = {{stub.url(), true, 1}, {StubService::closedUrl(), false, 0}};
    for (const auto& c : cases) {
        TranslationClient client;
        client.setService(service(TranslationService::Kind::LibreTranslate, c.url));
        QSignalSpy checked(&client, &TranslationClient::connectionChecked);
        client.checkConnection();
        // wait runs the event loop for up to 5 s until the signal arrives.
        ASSERT_TRUE(checked.wait(5000));
        EXPECT_EQ(checked.first().first().toBool(), c.reachable);
    }
    // Across both cases the stub sees only the first case's check, a GET of the languages path.
    ASSERT_EQ(stub.received.size(), 1);
    EXPECT_EQ(stub.received[0].line, "GET /languages HTTP/1.1");
}

TEST(TranslationClient, RedirectsAreFollowedOnlyWithinTheServicesOrigin) {
    using Kind = TranslationService::Kind;
    struct Case {
        const char* name;
        Kind kind;
        int status;
        bool elsewhere;
    };
    // elsewhere points Location at a second stub: same host, other port, so another origin.
    // Otherwise the redirect stays on the same server.
    const Case cases[] = {
        {"libre 307 elsewhere", Kind::LibreTranslate, 307, true},
        {"libre 302 elsewhere", Kind::LibreTranslate, 302, true},
        {"v2 307 elsewhere", Kind::V2, 307, true},
        {"v2 303 elsewhere", Kind::V2, 303, true},
        {"libre 307 same origin", Kind::LibreTranslate, 307, false},
        {"v2 302 same origin", Kind::V2, 302, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a successful answer in the format each kind parses.
        const auto answer = [&c](const QString& text) {
            return c.kind == Kind::V2
                       ? StubService::Reply{200, "application/xml", v2Answer(text)}
                       : StubService::Reply{200, "application/json",
                                            R"({"translatedText":")" + text.toUtf8() + R"("})"};
        };
        StubService other;
        other.answer = [&](const StubService::Request&) { return answer("外来的译文"); };
        StubService stub;
        const QString to = (c.elsewhere ? other.url() : stub.url()) + "/moved";
        // The first request gets the raw redirect; the follow-up to /moved gets the real answer.
        stub.answer = [&](const StubService::Request& request) {
            if (request.line.contains("/moved")) return answer("你好");
            StubService::Reply reply;
            reply.raw = "HTTP/1.1 " + QByteArray::number(c.status) +
                        " Moved\r\nLocation: " + to.toLatin1() +
                        "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            return reply;
        };
        TranslationClient client;
        client.setService(service(c.kind, stub.url()));

        const Outcome outcome = translate(client, QStringLiteral("Hola"));

        if (c.elsewhere) {
            EXPECT_TRUE(other.received.isEmpty());  // neither the key nor the text went there
            EXPECT_FALSE(outcome.ok);
            EXPECT_TRUE(outcome.reason.contains(QStringLiteral("另一个地址")))
                << outcome.reason.toStdString();
            EXPECT_FALSE(outcome.reason.contains(kKey));
        } else {
            // A same-origin redirect means exactly two requests at this stub, the original and the
            // followed one.
            ASSERT_EQ(stub.received.size(), 2);
            EXPECT_TRUE(outcome.ok) << outcome.reason.toStdString();
            EXPECT_EQ(outcome.text, QStringLiteral("你好"));
        }
    }
}

TEST(TranslationClient, RedirectLoopWithinTheOriginEnds) {
    StubService stub;
    // Every request, including each followed one, is redirected again, so only the client's
    // redirect limit can end the chain.
    stub.answer = [&stub](const StubService::Request&) {
        StubService::Reply reply;
        reply.raw = "HTTP/1.1 302 Found\r\nLocation: " + stub.url().toLatin1() +
                    "/again\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        return reply;
    };
    for (const auto kind :
         {TranslationService::Kind::V2, TranslationService::Kind::LibreTranslate}) {
        // The same stub serves both kinds, so its record is cleared between them.
        stub.received.clear();
        TranslationClient client;
        client.setService(service(kind, stub.url()));
        const Outcome outcome = translate(client, QStringLiteral("Hola"));
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.reason.contains(QStringLiteral("转向")))
            << outcome.reason.toStdString();
        // Qt may send an idempotent GET once more on a fresh connection when the one it used
        // closes, so the bound allows one repeat per request; a loop that did not end would
        // run on until the timeout with far more.
        EXPECT_LE(stub.received.size(), 2 * (TranslationClient::kMaxRedirects + 1));
    }
}

TEST(TranslationClient, AnswersOverTheSizeLimitAreRefusedWhole) {
    using Kind = TranslationService::Kind;
    constexpr qsizetype kMax = TranslationRequest::kMaxAnswerBytes;
    // libre(size) makes exactly size bytes: {"translatedText":" is 19 bytes and the closing "} two
    // more, so 21 wrap the letters; v2 wraps them in <s> and </s>, 7 bytes.
    const auto libre = [](qsizetype size) {  // a valid answer of exactly size bytes
        return R"({"translatedText":")" + QByteArray(size - 21, 'a') + R"("})";
    };
    const auto v2 = [](qsizetype size) { return "<s>" + QByteArray(size - 7, 'a') + "</s>"; };
    struct Case {
        const char* name;
        Kind kind;
        StubService::Reply reply;
        bool ok;
    };
    // At the limit the check is exact: kMax passes and kMax + 1 fails. The raw cases must also
    // fail. One announces a Content-Length of 209715200 bytes. One sends no length, so the body
    // runs until close. One announces the largest signed 64-bit chunk size.
    const Case cases[] = {
        {"libre at the limit", Kind::LibreTranslate, {200, "application/json", libre(kMax)}, true},
        {"libre one byte over",
         Kind::LibreTranslate,
         {200, "application/json", libre(kMax + 1)},
         false},
        {"libre announcing 200 MB",
         Kind::LibreTranslate,
         {.raw = "HTTP/1.1 200 OK\r\nContent-Length: 209715200\r\n\r\n{\"translatedText\":\"a"},
         false},
        {"libre without a length",
         Kind::LibreTranslate,
         {.raw = "HTTP/1.1 200 OK\r\n\r\n" + libre(kMax + 1)},
         false},
        {"v2 at the limit", Kind::V2, {200, "application/xml", v2(kMax)}, true},
        {"v2 one byte over", Kind::V2, {200, "application/xml", v2(kMax + 1)}, false},
        {"v2 chunk of 7fffffffffffffff bytes",
         Kind::V2,
         {.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffffffffffff\r\nabc\r\n"
                 "0\r\n\r\n"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StubService stub;
        stub.answer = [&c](const StubService::Request&) { return c.reply; };
        TranslationClient client;
        client.setService(service(c.kind, stub.url()));

        const Outcome outcome = translate(client, QStringLiteral("Hola"));

        EXPECT_EQ(outcome.ok, c.ok) << outcome.reason.toStdString();
        if (c.ok) {
            // A passing answer's text is the letters alone, e.g. kMax - 21 characters for
            // LibreTranslate.
            EXPECT_EQ(outcome.text.size(), kMax - (c.kind == Kind::V2 ? 7 : 21));
        } else {
            EXPECT_TRUE(outcome.reason.contains(QStringLiteral("超过 1 MB")))
                << outcome.reason.toStdString();
        }
    }
}

// The timeout bounds the whole exchange: a server that keeps sending a byte now and then is
// given up on as surely as a silent one.
TEST(TranslationClient, TimeoutCoversTheWholeExchangeNotOnlySilence) {
    using Kind = TranslationService::Kind;
    for (const Kind kind : {Kind::LibreTranslate, Kind::V2}) {
        SCOPED_TRACE(kind == Kind::V2 ? "v2" : "libre");
        StubService stub;
        stub.answer = [kind](const StubService::Request&) {
            StubService::Reply reply{200, "text/plain",
                                     kind == Kind::V2 ? v2Answer(QStringLiteral("你好，朋友们"))
                                                      : R"({"translatedText":"你好，朋友们"})"};
            reply.trickleMs = 40;  // the whole answer takes 1.5 s or more
            return reply;
        };
        TranslationClient client;
        // With a 300 ms timeout, the 39-byte LibreTranslate answer fails. Its 21 wrapping bytes
        // plus six Chinese characters of three bytes each take about 1.56 s at 40 ms a byte, yet a
        // byte keeps arriving every 40 ms.
        client.setService(service(kind, stub.url(), kKey, 300));

        const Outcome outcome = translate(client, QStringLiteral("Hola"));

        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.reason.contains(QStringLiteral("超时")))
            << outcome.reason.toStdString();
    }
}
