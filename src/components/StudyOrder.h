#pragma once

#include <QList>
#include <utility>
#include <vector>

// Record numbers 1..total in the order a lesson is studied: as stored, or shuffled uniformly
// (the same distribution as drawing numbers until every one is taken).
QList<int> studyOrder(int total, bool random);

// A lesson's items, found in stored order, put in study order.
template <typename T>
std::vector<T> inStudyOrder(std::vector<T> found, bool random) {
    std::vector<T> ordered;
    ordered.reserve(found.size());
    for (int recNo : studyOrder(static_cast<int>(found.size()), random))
        ordered.push_back(std::move(found[static_cast<size_t>(recNo - 1)]));
    return ordered;
}
