#pragma once

#include "store/sheets/BiffScan.h"
#include "store/sheets/Spreadsheet.h"

// A BIFF workbook (.xls) read with FreeXL, with what FreeXL leaves out (formula results,
// booleans, error values, encryption) taken from our own scan of the Workbook stream. FreeXL is
// known to misbehave on crafted files: the program runs this reader only in its reading process.
class XlsReader : public Spreadsheet {
  public:
    static std::unique_ptr<Spreadsheet> open(const QString& path, SheetProblem* problem);
    ~XlsReader() override;

    QStringList sheetNames() const override { return names_; }
    SheetProblem readSheet(int index, const SheetReadLimits& limits, SheetData& out) override;

  private:
    XlsReader(const void* handle, BiffScan scan) : handle_(handle), scan_(std::move(scan)) {}

    const void* handle_;
    BiffScan scan_;
    QStringList names_;
};
