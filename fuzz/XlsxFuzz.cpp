// The .xlsx reader on any bytes as a package: no crash, and whatever it reads is a sheet the
// import can take (bounded rows and columns, cells within the size limit) and travels whole
// through the reading process's frames.
#include "SheetCheck.h"

#include <QDir>
#include <QFile>

namespace {

QString scratch;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (scratch.isEmpty()) {
        silenceQtWarnings();
        scratch = fuzzScratch("xlsx");
        QDir().mkpath(scratch);
    }
    const QString path = scratch + QStringLiteral("/input.xlsx");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    SheetProblem problem = SheetProblem::None;
    const auto book = Spreadsheet::open(path, &problem);
    FUZZ_CHECK(bool(book) == (problem == SheetProblem::None), "a book or a problem");
    if (!book) return 0;
    SheetReadLimits limits;
    limits.maxRows = 64;
    for (int i = 0; i < std::min<int>(int(book->sheetNames().size()), 4); ++i) {
        SheetData sheet;
        if (book->readSheet(i, limits, sheet) != SheetProblem::None) continue;
        checkSheet(sheet, limits.maxRows);
        checkFramesRoundTrip(book->sheetNames().mid(0, SheetFrames::kMaxNames), sheet);
    }
    return 0;
}
