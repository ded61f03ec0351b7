// A translation service's answer: whatever the bytes, the HTTP reader keeps to its size limit
// and reads the same however the bytes are split; the answer parsers never give a text longer
// than the body (no entity blow-up) and always give a reason when they give no text; the
// service's own wording put into a message stays short.
#include "FuzzCheck.h"
#include "frames/readtran/HttpResponseReader.h"
#include "frames/readtran/TranslationRequest.h"

#include <QByteArray>
#include <algorithm>

namespace {

constexpr qsizetype kLimit = 4096;

HttpResponseReader read(const QByteArray& bytes, qsizetype step) {
    HttpResponseReader reader(kLimit);
    for (qsizetype at = 0;
         at < bytes.size() && reader.state() == HttpResponseReader::State::Reading; at += step) {
        reader.feed(QByteArrayView(bytes).sliced(at, std::min(step, bytes.size() - at)));
    }
    reader.finish();
    return reader;
}

void checkAnswer(const TranslationRequest::Answer& answer, const QByteArray& body) {
    if (answer.ok) {
        FUZZ_CHECK(answer.text.size() <= body.size(), "the text is no longer than the body");
    } else {
        FUZZ_CHECK(!answer.error.isEmpty() && answer.text.isEmpty(), "no text comes with a reason");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    silenceQtWarnings();
    if (size < 1) return 0;
    // The first byte says how the rest arrives: in pieces of 1 to 256 bytes.
    const qsizetype step = qsizetype(data[0]) + 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const HttpResponseReader whole = read(bytes, bytes.size() + 1);
    const HttpResponseReader pieces = read(bytes, step);
    FUZZ_CHECK(whole.body().size() <= kLimit, "the body keeps to the limit");
    FUZZ_CHECK(whole.body().size() <= bytes.size(), "the body is no longer than the response");
    FUZZ_CHECK(whole.state() != HttpResponseReader::State::Reading, "finish() ends the reading");
    FUZZ_CHECK(whole.state() == pieces.state(), "the split does not change the outcome");
    if (whole.state() == HttpResponseReader::State::Done) {
        FUZZ_CHECK(whole.body() == pieces.body(), "the split does not change the body");
        FUZZ_CHECK(whole.status() >= 200 && whole.status() <= 599, "a final status");
    }

    checkAnswer(TranslationRequest::parseV2(bytes), bytes);
    checkAnswer(TranslationRequest::parseLibre(bytes), bytes);
    const QString reason = TranslationRequest::serviceReason(bytes);
    FUZZ_CHECK(reason.size() <= 2 * TranslationRequest::kMaxDetail, "the reason stays short");
    FUZZ_CHECK(!reason.contains(QLatin1Char('\n')), "the reason is one line");
    return 0;
}
