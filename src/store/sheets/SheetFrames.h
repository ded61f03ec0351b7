#pragma once

#include "store/sheets/Spreadsheet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

// What the reading process (vocalo-sheetread) hands back over its standard output: a sequence
// of frames, each a 32-bit little-endian length, then that many bytes: a kind byte and its body.
//
//   Names    u32 count, count × string           the worksheet names; always first
//   Sheet    u32 rows, u8 flags, u32 n, n × u32  row count, flags, the sheet columns kept
//   Source   u8 separator, u8 encoding,          how a text table was read, and a deck's field
//            u32 n, n × string                   name of each kept column (n = 0 or the kept
//                                                columns); only right after Sheet, only when
//                                                there is something to say
//   Row      u32 row, u32 n, n × (u32 position, string)   one kept row: cells by position
//                                                          among the Sheet frame's columns
//   Problem  u8 problem                          the file or sheet cannot be read; last
//   End      (no body)                           the answer is complete; last
//
// A string is a u32 byte count and UTF-8 bytes. The answer is Names, then either Problem, or
// Sheet, its Rows and End; a reader of another kind of file gives the same frames.
namespace SheetFrames {

enum Kind : quint8 { Names = 1, Sheet = 2, Row = 3, Problem = 4, End = 5, Source = 6 };
enum Flags : quint8 { ColumnsCut = 1, FormulasNoValue = 2 };

constexpr int kMaxNames = 4096;
constexpr int kMaxNameBytes = 1024;
constexpr qint64 kMaxCellBytes = qint64(SheetLimit::kCellChars) * 3;
constexpr qint64 kMaxFrame = 16 + qint64(SheetLimit::kKeptColumns) * (8 + kMaxCellBytes);
// A whole answer: every kept character as three UTF-8 bytes, each cell with its framing.
constexpr qint64 kMaxAnswer = SheetLimit::kSheetChars * 3 + SheetLimit::kSheetCells * 8 +
                              (SheetLimit::kRows + 16) * 13 +
                              (kMaxNames + SheetLimit::kKeptColumns) * (4 + kMaxNameBytes);

QByteArray names(const QStringList& names);
// The Sheet frame, and the Source frame after it when the sheet has one.
QByteArray sheet(const SheetData& data);
// Each kept row of data, one frame each.
QByteArray rows(const SheetData& data);
QByteArray problem(SheetProblem problem);
QByteArray end();

}  // namespace SheetFrames

// The parent's side: takes the answer in pieces as they arrive and checks every frame, its
// sizes, its order and every index in it; anything out of place makes the whole answer invalid.
class SheetFrameDecoder {
  public:
    enum class State { Reading, Done, Invalid };

    // Takes the next bytes; returns the state after them.
    State feed(QByteArrayView bytes);
    State state() const { return state_; }

    const QStringList& names() const { return names_; }
    // The sheet as far as it has arrived; cells carry their sheet column.
    const SheetData& sheet() const { return sheet_; }
    SheetData takeSheet() { return std::move(sheet_); }
    bool hasSheet() const { return haveSheet_; }
    SheetProblem problem() const { return problem_; }

  private:
    bool frame(quint8 kind, QByteArrayView body);

    State state_ = State::Reading;
    QByteArray buffer_;
    qsizetype consumed_ = 0;
    qint64 total_ = 0;
    bool haveNames_ = false;
    bool haveSheet_ = false;
    bool haveSource_ = false;
    QStringList names_;
    SheetData sheet_;
    qint64 cells_ = 0;
    qint64 chars_ = 0;
    SheetProblem problem_ = SheetProblem::None;
};
