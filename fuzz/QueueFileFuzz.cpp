// data\WZStrList.dat, the review frame's remaining questions: any file reads as nothing or as
// record numbers from 1, one per number line; what is read is written and read back the same.
#include "FuzzCheck.h"
#include "core/ProgramFolder.h"
#include "frames/words/WordProgress.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceQtWarnings();
    const QString folder = fuzzScratch("queue");
    QDir().mkpath(folder + "/Data");
    ProgramFolder::setRoot(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = ProgramFolder::path("data\\WZStrList.dat");
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly), "scratch file");
        file.write(bytes);
    }
    const auto queue = WordProgress::readQueue();
    if (!queue) return 0;
    int numberLines = 0;
    for (const QByteArray& line : bytes.split('\n'))
        numberLines += line.trimmed().isEmpty() ? 0 : 1;
    FUZZ_CHECK(queue->size() == numberLines, "one record number per line that is not blank");
    for (int recNo : *queue) FUZZ_CHECK(recNo >= 1, "record numbers count from 1");
    FUZZ_CHECK(WordProgress::writeQueue(*queue), "the queue is written");
    FUZZ_CHECK(WordProgress::readQueue() == queue, "written then read back the same");
    return 0;
}
