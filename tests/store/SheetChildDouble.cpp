// A reading process that misbehaves on purpose, for the tests of the program's side. Called
// like vocalo-sheetread (FILE SHEET MAXROWS); FILE names what it does.
#include "store/sheets/SheetFrames.h"

#include <QByteArray>
#include <QtEndian>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

void put(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

SheetData oneRow() {
    SheetData data;
    data.rowCount = 2;
    data.columns = {0, 2};
    data.rows = {{1, {{0, "uno"}, {2, "一"}}}};
    return data;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const QByteArray mode = QByteArray(argv[1]).split('/').last();
    const SheetData data = oneRow();
    const QByteArray good = SheetFrames::names({"Hoja"}) + SheetFrames::sheet(data) +
                            SheetFrames::rows(data) + SheetFrames::end();
    if (mode == "good") {
        put(good);
    } else if (mode == "crash") {
        put(SheetFrames::names({"Hoja"}));
        std::raise(SIGSEGV);
    } else if (mode == "abort") {
        put(SheetFrames::names({"Hoja"}));
        std::abort();
    } else if (mode == "hang") {
        put(SheetFrames::names({"Hoja"}));
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    } else if (mode == "exit3") {
        put(good);
        return 3;
    } else if (mode == "cut") {
        put(good.left(good.size() - 3));
    } else if (mode == "silent") {
        return 0;
    } else if (mode == "garbage") {
        put(QByteArray("\xff\xff\xff\x7f not frames at all", 22));
    } else if (mode == "flood") {
        // Frames that are each valid, without end: the answer outgrows any real sheet.
        put(SheetFrames::names({"Hoja"}));
        SheetData wide;
        wide.rowCount = SheetLimit::kRows;
        wide.columns = {0};
        put(SheetFrames::sheet(wide));
        wide.rows = {{0, {{0, QString(SheetLimit::kCellChars, QChar(0x4E00))}}}};
        QByteArray row = SheetFrames::rows(wide);
        for (int r = 0; r < SheetLimit::kRows; ++r) {
            qToLittleEndian(quint32(r), row.data() + 5);  // the row number after length and kind
            put(row);
        }
    }
    return 0;
}
