// A text file loaded into the read-and-translate frame: whatever the bytes, decoding gives no
// more characters than bytes, the sentences and the request pieces put together give the text
// back, each piece within its limit, and the MP3 name made from the text is a plain file name.
#include "FuzzCheck.h"
#include "frames/readtran/ReadTranText.h"
#include "frames/readtran/TranslationRequest.h"

#include <QByteArray>
#include <QDateTime>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    silenceQtWarnings();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = ReadTranText::decodeFile(bytes);
    FUZZ_CHECK(text.size() <= bytes.size(), "no more characters than bytes");

    FUZZ_CHECK(ReadTranText::sentences(text).join(QString()) == text, "sentences keep the text");
    constexpr int kLimit = 90;  // small, so short inputs are cut too
    const QStringList pieces = TranslationRequest::splitForV2(text, kLimit);
    FUZZ_CHECK(pieces.join(QString()) == text, "request pieces keep the text");
    for (const QString& piece : pieces) {
        FUZZ_CHECK(!piece.isEmpty(), "no empty request");
        FUZZ_CHECK(TranslationRequest::encodeAllBytes(piece).size() <= kLimit,
                   "a piece keeps to the limit");
    }

    const QString name =
        ReadTranText::mp3FileName(text, QDateTime(QDate(2024, 5, 1), QTime(8, 30, 15)));
    FUZZ_CHECK(!name.isEmpty() && name.endsWith(QLatin1String(".mp3")), "an MP3 name");
    for (const QChar c : name) {
        FUZZ_CHECK(c.unicode() >= 0x20 && !QStringLiteral("/\\:*?\"<>|").contains(c),
                   "no character a file name cannot hold");
    }
    FUZZ_CHECK(QString::fromUtf8(name.toUtf8()) == name, "no half of a surrogate pair");
    const auto chosen = ReadTranText::selectionToRead(text, text);
    FUZZ_CHECK(!chosen || (!chosen->isEmpty() && *chosen == chosen->trimmed()),
               "a selection read is trimmed and not empty");
    return 0;
}
