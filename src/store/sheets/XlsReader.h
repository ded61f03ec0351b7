#pragma once

#include "store/sheets/Spreadsheet.h"

// A BIFF workbook (.xls) read with FreeXL. FreeXL gives formula results as empty cells and
// booleans as 1/0 or not at all; every sheet read says so in its note, so the learner is not left
// guessing.
class XlsReader : public Spreadsheet {
  public:
    static std::unique_ptr<Spreadsheet> open(const QString& path, SheetProblem* problem);
    ~XlsReader() override;

    QStringList sheetNames() const override { return names_; }
    SheetProblem readSheet(int index, SheetData& out) override;

  private:
    explicit XlsReader(const void* handle) : handle_(handle) {}

    const void* handle_;
    QStringList names_;
};
