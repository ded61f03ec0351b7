/*
 * Loads the reference fixture into cases. Each non-comment line with exactly nine space-separated
 * fields is one review; lines with any other field count are skipped. Consecutive lines sharing a
 * first field form one case, whose retention and fuzz flag come from the first such line. A
 * missing file yields an empty list.
 */
#include "ReferenceTable.h"

#include "support/TempProgramFolder.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

QList<ReferenceCase> referenceCases() {
    QList<ReferenceCase> cases;
    QFile file(TempProgramFolder::fixtures() + "/review/fsrs-reference.txt");
    if (!file.open(QIODevice::ReadOnly)) return cases;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        if (line.startsWith('#') || line.trimmed().isEmpty()) continue;
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        if (f.size() != 9) continue;
        // Grouping depends on adjacency, so a name that reappears after another case starts a
        // second case with that name.
        if (cases.isEmpty() || cases.last().name != f[0])
            cases.append({f[0], f[1].toDouble(), f[2] == "1", {}});
        ReferenceReview r;
        r.time = f[3];
        r.at = QDateTime::fromString(f[3], Qt::ISODate).toSecsSinceEpoch();
        r.grade = f[4].toInt();
        r.scheduledDays = f[5].toInt();
        r.stability = f[6].toDouble();
        r.difficulty = f[7].toDouble();
        r.dueText = f[8];
        r.due = QDateTime::fromString(f[8], Qt::ISODate).toSecsSinceEpoch();
        cases.last().reviews.append(r);
    }
    return cases;
}
