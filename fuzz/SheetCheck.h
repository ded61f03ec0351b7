/*
 * Shared property checks for the deck and frame harnesses. checkSheet tests one SheetData against
 * the sheet limits and the caller's row limit. checkFramesRoundTrip encodes the names and the
 * sheet as frames, feeds them to a decoder in one buffer and compares everything it returns. Both
 * stop at the first failing property through FUZZ_CHECK.
 */
#pragma once

#include "FuzzCheck.h"
#include "store/sheets/SheetFrames.h"

// What every sheet handed to the import must be, however it was read: rows ascending within
// the row count, cells ascending in kept columns, no empty cell and none over the size limit.
inline void checkSheet(const SheetData& sheet, int maxRows) {
    FUZZ_CHECK(sheet.rowCount >= 0 && sheet.rowCount <= SheetLimit::kRows, "row count in range");
    FUZZ_CHECK(sheet.columns.size() <= SheetLimit::kKeptColumns, "at most the kept columns");
    // Columns must strictly increase, so a repeated column fails; each one must also lie below
    // kColumns.
    for (qsizetype i = 0; i < sheet.columns.size(); ++i)
        FUZZ_CHECK(sheet.columns[i] >= 0 && sheet.columns[i] < SheetLimit::kColumns &&
                       (i == 0 || sheet.columns[i - 1] < sheet.columns[i]),
                   "columns ascending within the sheet");
    // Starting at -1 lets the first row have index 0; the strict comparison makes a repeated row
    // index fail.
    int previous = -1;
    for (const SheetRow& row : sheet.rows) {
        // maxRows is the caller's read limit: 64 for decks, kRows for decoded frames.
        FUZZ_CHECK(row.index > previous && row.index < sheet.rowCount && row.index < maxRows,
                   "rows ascending, within the count and the kept rows");
        previous = row.index;
        FUZZ_CHECK(!row.cells.isEmpty() && row.cells.size() <= sheet.columns.size(),
                   "a kept row has cells, at most one per column");
        // Cells use the same scheme as rows: strictly ascending columns, each one among the
        // sheet's kept columns.
        int column = -1;
        for (const SheetCell& cell : row.cells) {
            FUZZ_CHECK(cell.column > column && sheet.columns.contains(cell.column),
                       "cells ascending in kept columns");
            column = cell.column;
            FUZZ_CHECK(!cell.text.isEmpty() && cell.text.size() <= SheetLimit::kCellChars,
                       "no empty cell, none over the limit");
        }
    }
}

// The sheet sent as frames comes back the same on the program's side.
inline void checkFramesRoundTrip(const QStringList& names, const SheetData& sheet) {
    SheetFrameDecoder decoder;
    // Frames go in the order names, sheet, rows, end, concatenated and fed at once, so only
    // State::Done passes.
    decoder.feed(SheetFrames::names(names) + SheetFrames::sheet(sheet) + SheetFrames::rows(sheet) +
                 SheetFrames::end());
    FUZZ_CHECK(decoder.state() == SheetFrameDecoder::State::Done, "a read sheet is a valid answer");
    FUZZ_CHECK(decoder.names() == names && decoder.sheet().columns == sheet.columns &&
                   decoder.sheet().rowCount == sheet.rowCount &&
                   decoder.sheet().rows.size() == sheet.rows.size() &&
                   decoder.sheet().separator == sheet.separator &&
                   decoder.sheet().encoding == sheet.encoding &&
                   decoder.sheet().titles == sheet.titles,
               "the answer carries the sheet");
    // The row counts were already checked equal, so indexing the decoder's rows by r stays in
    // range.
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        const SheetRow& a = sheet.rows[r];
        const SheetRow& b = decoder.sheet().rows[r];
        FUZZ_CHECK(a.index == b.index && a.cells.size() == b.cells.size(), "rows carried");
        for (qsizetype c = 0; c < a.cells.size(); ++c)
            FUZZ_CHECK(a.cells[c].column == b.cells[c].column && a.cells[c].text == b.cells[c].text,
                       "cells carried");
    }
}
