#pragma once

#include <QList>

// Record numbers 1..total in the order a lesson is studied: as stored, or shuffled uniformly
// (the same distribution as drawing numbers until every one is taken).
QList<int> studyOrder(int total, bool random);
