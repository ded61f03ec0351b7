// The text table reader on any bytes as a .csv: no crash, a sheet the import can take that
// travels whole through the reading process's frames, the encoding every byte gives, and the
// parser reads the bytes the same however they are cut.
#include "SheetCheck.h"
#include "store/sheets/TextTableReader.h"

#include <QDir>
#include <QFile>

namespace {

QString scratch;

QVector<SheetRow> parse(QByteArrayView bytes, TextEncoding encoding, qsizetype cut) {
    SheetCollector cells({});
    DelimitedParser parser(',', encoding, cells);
    if (!parser.feed(bytes.first(cut)) || !parser.feed(bytes.sliced(cut)) || !parser.finish())
        return {};
    return cells.finish().rows;
}

bool same(const QVector<SheetRow>& a, const QVector<SheetRow>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype r = 0; r < a.size(); ++r) {
        if (a[r].index != b[r].index || a[r].cells.size() != b[r].cells.size()) return false;
        for (qsizetype c = 0; c < a[r].cells.size(); ++c)
            if (a[r].cells[c].column != b[r].cells[c].column ||
                a[r].cells[c].text != b[r].cells[c].text)
                return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (scratch.isEmpty()) {
        silenceQtWarnings();
        scratch = fuzzScratch("csv");
        QDir().mkpath(scratch);
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = scratch + QStringLiteral("/input.csv");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(bytes);
    }
    SheetProblem problem = SheetProblem::None;
    const auto table = Spreadsheet::open(path, &problem);
    FUZZ_CHECK(bool(table) == (problem == SheetProblem::None), "a table or a problem");
    if (table) {
        SheetReadLimits limits;
        limits.maxRows = 64;
        SheetData sheet;
        if (table->readSheet(0, limits, sheet) == SheetProblem::None) {
            checkSheet(sheet, limits.maxRows);
            FUZZ_CHECK(sheet.separator != 0 && sheet.encoding != TextEncoding::None,
                       "a text table says how it was read");
            // The read finds UTF-8 as its fields are decoded: the same as a look at every byte.
            EncodingSniffer sniffer;
            sniffer.feed(bytes);
            FUZZ_CHECK(sheet.encoding == sniffer.result(), "the encoding of the whole file");
            checkFramesRoundTrip(table->sheetNames(), sheet);
        }
    }
    // Cut anywhere, inside a character too.
    const qsizetype cut = size > 0 ? qsizetype(data[0]) % (bytes.size() + 1) : 0;
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Gb18030})
        FUZZ_CHECK(same(parse(bytes, encoding, bytes.size()), parse(bytes, encoding, cut)),
                   "the same however it is cut");
    return 0;
}
