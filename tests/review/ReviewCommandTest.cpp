/*
 * Drives the replay subcommand of runReviewCommand entirely in memory. Each input line is a time
 * and a grade, and each printed line is checked as five fields: grade, scheduled days, stability,
 * difficulty and due time. Unfuzzed reference histories must match. Malformed arguments or input
 * must exit with code 2 and name what was wrong.
 */
#include "ReferenceTable.h"
#include "ReplayCommand.h"

#include <gtest/gtest.h>
#include <QDateTime>

namespace {

struct Outcome {
    int code;
    QStringList lines;
    QString err;
};

// Prepends the program name and subcommand and flushes the buffered streams before their strings
// are read. Blank output lines are dropped, so a trailing newline adds no entry.
Outcome replay(const QStringList& extraArgs, const QString& input) {
    QString inText = input, outText, errText;
    QTextStream in(&inText), out(&outText), err(&errText);
    const int code =
        runReviewCommand(QStringList{"vocalo-review", "replay"} + extraArgs, in, out, err);
    out.flush();
    err.flush();
    return {code, outText.split('\n', Qt::SkipEmptyParts), errText};
}

// The command prints the reference's states for every history without fuzz.
TEST(ReviewCommand, ReplayPrintsTheReferenceStates) {
    int replayed = 0;
    for (const ReferenceCase& c : referenceCases()) {
        if (c.fuzz) continue;
        QString input;
        for (const ReferenceReview& r : c.reviews)
            input += r.time + " " + QString::number(r.grade) + "\n";
        // Retention is passed with two decimals, the way the fixture stores it.
        const Outcome run = replay({"--retention", QString::number(c.retention, 'f', 2)}, input);
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        ASSERT_EQ(run.lines.size(), c.reviews.size());
        for (int i = 0; i < c.reviews.size(); ++i) {
            const ReferenceReview& r = c.reviews[i];
            const QStringList f = run.lines[i].split(' ');
            ASSERT_EQ(f.size(), 5) << run.lines[i].toStdString();
            EXPECT_EQ(f[0].toInt(), r.grade);
            EXPECT_EQ(f[1].toInt(), r.scheduledDays);
            EXPECT_EQ(f[2].section('.', 1).size(), 4) << "four decimals";
            // The 0.00006 tolerance covers rounding to the fourth decimal plus floating-point
            // slack.
            EXPECT_NEAR(f[2].toDouble(), r.stability, 0.00006);
            EXPECT_NEAR(f[3].toDouble(), r.difficulty, 0.00006);
            EXPECT_EQ(f[4].toStdString(), r.dueText.toStdString());
        }
        ++replayed;
    }
    // Guards against an empty or missing fixture silently passing.
    EXPECT_GT(replayed, 0);
}

TEST(ReviewCommand, TimesWithOffsetsAndCommentsAreRead) {
    // 09:00 at +01:00 is 08:00 UTC, ten minutes before the second line, so the offset must be
    // applied rather than dropped. The comment and blank lines print nothing.
    const Outcome run =
        replay({}, "# first day\n2026-03-02T09:00:00+01:00 3\n\n2026-03-02T08:10:00Z 3\n");
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines.join('\n').toStdString(),
              "3 0 2.3065 2.1181 2026-03-02T08:10:00Z\n3 2 2.3065 2.1112 2026-03-04T08:10:00Z");
}

TEST(ReviewCommand, BadInputExitsWithTwoAndSaysWhy) {
    struct Case {
        QStringList args;
        QString input;
        QString said;
    };
    const Case cases[] = {
        {{}, "2026-03-02T08:00:00Z\n", "line 1"},
        {{}, "2026-03-02T08:00:00Z 3 x\n", "line 1"},
        {{}, "yesterday 3\n", "ISO-8601"},
        {{}, "2026-03-02T08:00:00Z 5\n", "grade"},
        {{}, "2026-03-02T08:00:00Z 0\n", "grade"},
        {{}, "2026-03-02T08:00:00Z good\n", "grade"},
        {{}, "2026-03-02T08:00:00Z 3\n2026-03-01T08:00:00Z 3\n", "line 2"},
        {{"--retention", "0.5"}, "", "--retention"},
        {{"--retention"}, "", "--retention"},
        {{"--fast"}, "", "--retention"},
    };
    for (const Case& c : cases) {
        const Outcome run = replay(c.args, c.input);
        SCOPED_TRACE((c.args.join(' ') + " / " + c.input).toStdString());
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
    }
    QString in, out, err;
    QTextStream i(&in), o(&out), e(&err);
    // Without a subcommand, the command prints usage and exits with 2.
    EXPECT_EQ(runReviewCommand({"vocalo-review"}, i, o, e), 2);
    e.flush();
    EXPECT_TRUE(err.contains("usage"));
}

}  // namespace
