#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// Reads the rows of one SELECT through the engine's own statement interface, without a value
// object per cell: a lesson's thousands of rows cost what their texts cost and no more.
class RowReader {
  public:
    // A column whose text repeats from row to row (a lesson's unit and book): the same string
    // is handed out again while the stored bytes stay the same.
    class Repeated {
      public:
        QString take(sqlite3_stmt* statement, int column);

      private:
        QByteArray bytes_;
        QString text_;
        bool null_ = true;
        bool first_ = true;
    };

    RowReader(const QSqlDatabase& db, const QString& sql);
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    bool isValid() const { return statement_ != nullptr; }
    // Binds a text to the parameter at index (from 1).
    bool bind(int index, const QString& text);
    // The next row; false at the end and on an error (then failed() says so).
    bool next();
    bool failed() const { return failed_; }
    // The engine's message of the last failure.
    QString error() const;

    bool isNull(int column) const;
    qint64 integer(int column) const;
    // A null text for a null value, as the Qt driver gives it.
    QString text(int column) const;
    QString text(int column, Repeated& repeated) const { return repeated.take(statement_, column); }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    bool failed_ = false;
};
