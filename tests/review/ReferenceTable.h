#pragma once

#include <QList>
#include <QString>

// The review histories replayed by the reference scheduler (fixtures/review/fsrs-reference.txt),
// one case per history.
struct ReferenceReview {
    QString time;  // ISO-8601, UTC
    qint64 at = 0;
    int grade = 0;
    int scheduledDays = 0;
    double stability = 0;
    double difficulty = 0;
    qint64 due = 0;
    QString dueText;
};

struct ReferenceCase {
    QString name;
    double retention = 0.9;
    bool fuzz = false;
    QList<ReferenceReview> reviews;
};

QList<ReferenceCase> referenceCases();
