/*
 * Builds the record numbers 1..total and, when random is set, shuffles them in place with Qt's
 * global generator.
 */
#include "components/StudyOrder.h"

#include <QRandomGenerator>
#include <algorithm>

QList<int> studyOrder(int total, bool random) {
    QList<int> order;
    order.reserve(total);
    for (int i = 1; i <= total; ++i) order << i;
    if (random) std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
    return order;
}
