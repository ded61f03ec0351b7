/*
 * Copies query rows into a working table in a caller-given order, skipping record numbers outside
 * the query. The copy stops at the first append that fails, but notifications are always released
 * and the table is always moved to its first record.
 */
#include "store/OrderedCopy.h"

#include "store/Query.h"
#include "store/WorkingTable.h"

bool copyRowsInOrder(const Query& source, const QList<int>& order, WorkingTable& target,
                     const std::function<QVariantMap(const QSqlRecord&)>& map) {
    bool ok = true;
    target.holdNotifications();
    for (int recNo : order) {
        if (recNo < 1 || recNo > source.recordCount()) continue;
        if (!target.append(map(source.record(recNo - 1)))) {
            ok = false;
            break;
        }
    }
    target.first();
    target.releaseNotifications();
    return ok;
}
