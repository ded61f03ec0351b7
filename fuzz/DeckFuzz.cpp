// The deck reader on any bytes: the first byte says what they are (the whole .apkg, a plain
// collection or a zstd-compressed one, zipped here). No crash, a bounded sheet per note type
// with one field name per kept column at most, carried whole through the frames, and no
// unpacked collection left behind. The field text cleaner never grows its input's markup.
#include "SheetCheck.h"
#include "store/sheets/DeckReader.h"

#include <zip.h>

#include <QDir>
#include <QFile>

namespace {

QString scratch;

bool writeMember(const QString& path, const char* name, const QByteArray& bytes) {
    QFile::remove(path);
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE, &error);
    if (!zip) return false;
    zip_source_t* source = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!source || zip_file_add(zip, name, source, 0) < 0) {
        zip_source_free(source);
        zip_discard(zip);
        return false;
    }
    return zip_close(zip) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (scratch.isEmpty()) {
        silenceQtWarnings();
        scratch = fuzzScratch("deck");
        QDir().mkpath(scratch);
        qputenv("TMPDIR", QFile::encodeName(scratch + QStringLiteral("/tmp")));
        QDir().mkpath(scratch + QStringLiteral("/tmp"));
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString path = scratch + QStringLiteral("/input.apkg");
    switch (data[0] % 3) {
        case 0: {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
            file.write(bytes);
            break;
        }
        case 1:
            if (!writeMember(path, "collection.anki2", bytes)) return 0;
            break;
        default:
            if (!writeMember(path, "collection.anki21b", bytes)) return 0;
    }
    {
        SheetProblem problem = SheetProblem::None;
        const auto deck = Spreadsheet::open(path, &problem);
        FUZZ_CHECK(bool(deck) == (problem == SheetProblem::None), "a deck or a problem");
        if (deck) {
            SheetReadLimits limits;
            limits.maxRows = 64;
            const QStringList names = deck->sheetNames().mid(0, SheetFrames::kMaxNames);
            for (int i = 0; i < std::min<int>(int(names.size()), 4); ++i) {
                SheetData sheet;
                if (deck->readSheet(i, limits, sheet) != SheetProblem::None) continue;
                checkSheet(sheet, limits.maxRows);
                FUZZ_CHECK(sheet.titles.size() == sheet.columns.size(), "a name per column");
                checkFramesRoundTrip(names, sheet);
            }
        }
    }
    FUZZ_CHECK(QDir(scratch + QStringLiteral("/tmp")).isEmpty(), "nothing unpacked is left");
    const QString html = QString::fromUtf8(bytes.left(4096));
    FUZZ_CHECK(deckFieldText(html).size() <= html.size(), "cleaning never grows a field");
    return 0;
}
