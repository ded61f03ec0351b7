#pragma once

#include "store/sheets/Spreadsheet.h"

#include <QByteArray>
#include <QIODevice>

// Finds how a text table's bytes are encoded, in pieces: UTF-8 with its byte-order mark, UTF-8
// when every byte sequence is valid UTF-8, GB18030 otherwise; None for bytes no text file has
// (a NUL, as in UTF-16 or a binary file). Without checkUtf8 the sequences are not looked at, and
// Utf8 means "UTF-8 unless its fields say otherwise".
class EncodingSniffer {
  public:
    explicit EncodingSniffer(bool checkUtf8 = true) : utf8Checked_(checkUtf8) {}
    void feed(QByteArrayView bytes);
    TextEncoding result() const;

  private:
    bool utf8Checked_;
    qint64 seen_ = 0;
    int bomBytes_ = 0;  // leading bytes that match the byte-order mark
    bool utf8_ = true;
    bool binary_ = false;
    int pending_ = 0;  // continuation bytes the last lead byte still wants
};

// The separator of a text table from its first lines: the one of tab, semicolon and comma that
// splits the most lines into the same number of fields (quoted parts do not count), tab first on
// a tie; fallback when none occurs at all. The bytes need no decoding: no byte of a multibyte
// UTF-8 or GB18030 character is a separator, quote or line end.
char findSeparator(QByteArrayView sample, char fallback);

// RFC 4180 records from bytes given in pieces (a piece may end anywhere, even inside a
// character): fields split by the separator, records by CR LF, LF or CR; a field that starts with
// a quote runs to the closing quote, holding separators, line breaks and doubled quotes. Each
// record is one sheet row. The bytes are split before they are decoded: no byte of a multibyte
// UTF-8 or GB18030 character is a tab, CR, LF, quote, comma or semicolon, so each field is
// decoded once, by itself.
class DelimitedParser {
  public:
    DelimitedParser(char separator, TextEncoding encoding, SheetCollector& out);
    // False, with problem() set, once a limit is passed.
    bool feed(QByteArrayView bytes);
    bool finish();
    SheetProblem problem() const { return problem_; }
    // UTF-8 only: stop at the first field that is no valid UTF-8 (rather than decode it with
    // replacement characters), with notUtf8() true.
    void stopAtInvalidUtf8() { stopAtInvalid_ = true; }
    bool notUtf8() const { return notUtf8_; }

  private:
    bool append(const char* from, const char* to);
    void keepSpan();
    bool endSegment();
    bool endField();
    bool endRecord();
    bool fail(SheetProblem problem);

    char separator_;
    bool gb18030_;
    SheetCollector& out_;
    bool stops_[256] = {};  // bytes that end an unquoted run: the separator, CR and LF
    // The field so far: the text of its segments that a quote ended, then the bytes of the
    // segment being read, those of earlier pieces and a run in this one.
    QString text_;
    QByteArray kept_;
    const char* spanFrom_ = nullptr;
    const char* spanTo_ = nullptr;
    bool quoteDropped_ = false;   // a quote was left out since the segment's last byte
    bool recordStarted_ = false;  // a field or a separator of this record was seen
    bool fieldStarted_ = false;   // a byte or a quote of this field was seen
    bool quoted_ = false;         // inside a quoted field
    bool quoteSeen_ = false;      // a quote inside a quoted field, its meaning not yet known
    bool skipLf_ = false;         // a CR ended the record: a LF right after belongs to it
    bool stopAtInvalid_ = false;
    bool notUtf8_ = false;
    qint64 recordChars_ = 0;
    int column_ = 0;
    int row_ = 0;
    SheetProblem problem_ = SheetProblem::None;
};

// A .csv, .tsv or .txt table: one sheet named after the file, its columns the fields.
class TextTableReader : public Spreadsheet {
  public:
    static std::unique_ptr<Spreadsheet> open(const QString& path, SheetProblem* problem);

    QStringList sheetNames() const override { return {name_}; }
    SheetProblem readSheet(int index, const SheetReadLimits& limits, SheetData& out) override;

    // The whole table from a device (the reader's work once the file is open).
    static SheetProblem read(QIODevice& in, TextEncoding encoding, char separator,
                             const SheetReadLimits& limits, SheetData& out);

  private:
    TextTableReader(QString path, QString name, TextEncoding encoding, char separator)
        : path_(std::move(path)),
          name_(std::move(name)),
          encoding_(encoding),
          separator_(separator) {}

    QString path_;
    QString name_;
    TextEncoding encoding_;
    char separator_;
    // Utf8 found without looking at the byte sequences: the first read decides.
    bool utf8Unchecked_ = false;
};
