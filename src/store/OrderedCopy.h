#pragma once

#include <QList>
#include <QSqlRecord>
#include <QVariantMap>
#include <functional>

class Query;
class WorkingTable;

// Appends the rows of an opened source query to a working table in the given order (record
// numbers from 1), each row turned into field values by map. Notifications are held for the
// copy and the table ends on its first record. Linear in the number of rows.
bool copyRowsInOrder(const Query& source, const QList<int>& order, WorkingTable& target,
                     const std::function<QVariantMap(const QSqlRecord&)>& map);
