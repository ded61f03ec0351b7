#pragma once

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <algorithm>
#include <vector>

// A query on a named database, written as lines of SQL with named parameters
// (":dept1", ":dept2", ":Param1", ":Parameter"). An opened query holds its rows, so it can be
// counted and positioned like a dataset. Failures are reported with the engine's message.
class Query {
  public:
    explicit Query(QString alias, QStringList lines = {});

    void setSql(const QStringList& lines);
    void setParam(const QString& name, const QVariant& value);

    // Runs a statement that returns rows and keeps them; positioned on the first row.
    bool open();
    // Runs a statement that returns no rows.
    bool exec();
    void close();

    bool isOpen() const { return open_; }
    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    bool eof() const { return index_ >= recordCount(); }
    int recNo() const { return eof() ? 0 : index_ + 1; }  // from 1; 0 past the end
    void first() { index_ = 0; }
    void next() {
        if (index_ < recordCount()) ++index_;
    }
    void moveTo(int recNo) { index_ = std::clamp(recNo - 1, 0, recordCount()); }

    QVariant value(const QString& field) const;
    QString text(const QString& field) const { return value(field).toString(); }
    QByteArray blob(const QString& field) const { return value(field).toByteArray(); }
    bool isNull(const QString& field) const { return value(field).isNull(); }
    const QSqlRecord& record(int row) const { return rows_.at(static_cast<size_t>(row)); }

    QString lastError() const { return error_; }

  private:
    bool run(bool keepRows);

    QString alias_;
    QString sql_;
    QVariantMap params_;
    std::vector<QSqlRecord> rows_;
    int index_ = 0;
    bool open_ = false;
    QString error_;
};
