// The MP3 splicer's clip input (the course's clips and the learner's files): whatever the
// bytes, appending them as a clip and as a pause ends, and a file that closes is whole frames
// of the output's format after its Info frame, as many as the splicer counted, with the
// Info frame's byte count equal to the file's size.
#include "FuzzCheck.h"
#include "audio/Mp3Frames.h"
#include "audio/Mp3Splicer.h"

#include <QDir>
#include <QFile>

namespace {

QString scratch;

void checkOutput(const QString& path, qint64 frames) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly), "a closed file is there");
    const QByteArray bytes = file.readAll();
    const Mp3Format format;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    qsizetype at = 0;
    qint64 count = 0;
    while (at + 4 <= bytes.size()) {
        const auto header = mp3frames::parseHeader(p + at);
        FUZZ_CHECK(header, "every frame has a header");
        FUZZ_CHECK(header->rate == format.rate && header->kbps == format.kbps,
                   "every frame is in the output's format");
        FUZZ_CHECK(at + header->size <= bytes.size(), "no cut frame");
        at += header->size;
        ++count;
    }
    FUZZ_CHECK(at == bytes.size(), "nothing after the last frame");
    FUZZ_CHECK(count == frames + 1, "the Info frame and the counted frames");
    FUZZ_CHECK(bytes.left(mp3frames::frameSize(format)) ==
                   mp3frames::infoFrame(format, frames, bytes.size()),
               "the Info frame counts the file");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceQtWarnings();
    QDir().mkpath(fuzzScratch("splicer"));
    scratch = fuzzScratch("splicer") + "/out.mp3";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray clip(reinterpret_cast<const char*>(data), qsizetype(size));
    QFile::remove(scratch);
    Mp3Splicer splicer;
    FUZZ_CHECK(splicer.create(scratch), "the output starts");
    splicer.append(clip);
    splicer.appendSilence(clip);
    const qint64 frames = splicer.frames();
    if (splicer.close()) checkOutput(scratch, frames);
    return 0;
}
