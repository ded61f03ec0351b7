// Our own part of the .xls reader on any bytes: the compound-file and BIFF record walk that
// finds formula results, booleans, errors and encryption. Every cell it gives lies within a
// BIFF8 sheet, and what it gives for a sheet passes the same collector the readers share.
// (FreeXL itself is known to crash on crafted files; the program runs it only in the reading
// process, whose failures the frame decoder's harness and the tests cover.)
#include "SheetCheck.h"
#include "store/sheets/BiffScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (silenceQtWarnings(), true);
    (void)quiet;
    // Inputs are whole files: the seeds start with the compound file's signature.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const BiffScan scan = scanBiff(bytes);
    FUZZ_CHECK(!scan.encrypted || scan.readable, "encryption is found only in a workbook");
    FUZZ_CHECK(compoundStream(bytes, QStringLiteral("Workbook")).size() <= bytes.size(),
               "a stream is never larger than its file");
    for (const QVector<BiffCell>& cells : scan.sheets) {
        SheetReadLimits limits;
        limits.maxRows = 1000;
        SheetCollector collector(limits);
        for (const BiffCell& cell : cells) {
            FUZZ_CHECK(cell.row >= 0 && cell.row < 65536 && cell.column >= 0 && cell.column < 65536,
                       "BIFF8 cell addresses");
            if (cell.value.isValid() && !collector.add(cell.row, cell.column, cell.value)) break;
        }
        if (collector.problem() != SheetProblem::None) continue;
        const SheetData sheet = collector.finish();
        checkSheet(sheet, limits.maxRows);
        checkFramesRoundTrip({QStringLiteral("S")}, sheet);
    }
    return 0;
}
