#pragma once

#include "store/sheets/Spreadsheet.h"

#include <QHash>
#include <QSet>

// An Office Open XML workbook (.xlsx): a zip package read with libzip, its parts with pugixml.
// Reads shared and inline strings, numbers, booleans, formula results, errors and dates (number
// formats of styles.xml, both date systems); element prefixes are ignored.
class XlsxReader : public Spreadsheet {
  public:
    static std::unique_ptr<Spreadsheet> open(const QString& path, SheetProblem* problem);

    QStringList sheetNames() const override { return names_; }
    SheetProblem readSheet(int index, const SheetReadLimits& limits, SheetData& out) override;

  private:
    explicit XlsxReader(QString path) : path_(std::move(path)) {}
    SheetProblem load();

    QString path_;
    QStringList names_;
    QStringList parts_;  // the worksheet part of each name
    QStringList shared_;
    QSet<int> dateStyles_;  // cellXfs indexes with a date or time format
    bool date1904_ = false;
};
