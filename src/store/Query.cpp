/*
 * Runs named-parameter SQL on a connection looked up by alias. open keeps every returned record in
 * memory for counting and positioning, while exec keeps none, and every run starts by discarding
 * the last result.
 */
#include "store/Query.h"

#include "store/Databases.h"

#include <QSqlError>
#include <QSqlQuery>

Query::Query(QString alias, QStringList lines) : alias_(std::move(alias)) {
    setSql(lines);
}

void Query::setSql(const QStringList& lines) {
    close();
    sql_ = lines.join('\n');
    // New SQL drops the parameters of the old SQL, so parameters must be set after setSql.
    params_.clear();
}

void Query::setParam(const QString& name, const QVariant& value) {
    params_.insert(name, value);
}

bool Query::open() {
    return run(true);
}

bool Query::exec() {
    return run(false);
}

void Query::close() {
    rows_.clear();
    index_ = 0;
    open_ = false;
}

bool Query::run(bool keepRows) {
    close();
    error_.clear();
    QSqlDatabase db = Databases::instance().database(alias_);
    if (!db.isOpen()) {
        error_ = QStringLiteral("database %1 is not open").arg(alias_);
        return false;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql_)) {
        error_ = query.lastError().text();
        Databases::instance().reportFailure(alias_, error_);
        return false;
    }
    for (auto it = params_.cbegin(); it != params_.cend(); ++it)
        query.bindValue(':' + it.key(), it.value());
    if (!query.exec()) {
        error_ = query.lastError().text();
        Databases::instance().reportFailure(alias_, error_);
        return false;
    }
    if (keepRows) {
        while (query.next()) rows_.push_back(query.record());
        // Only open marks the query open, so after exec isOpen stays false and recordCount is 0.
        open_ = true;
    }
    return true;
}

QVariant Query::value(const QString& field) const {
    // Past the last row, an invalid QVariant is returned rather than reading outside the rows.
    if (eof()) return {};
    return rows_[static_cast<size_t>(index_)].value(field);
}
