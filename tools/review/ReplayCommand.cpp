/*
 * Replays one card's review history from standard input through the FSRS scheduler with fuzz off.
 * Lines are validated one by one, and each valid line advances the card state, which is printed at
 * once. The first bad line ends the run with code 2; the lines already printed remain on the
 * output.
 */
#include "ReplayCommand.h"

#include "review/Fsrs.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

constexpr int kBadInput = 2;

const char* const kUsage =
    "usage: vocalo-review replay [--retention R]\n"
    "  reads lines \"ISO-8601-time grade\" (1 again, 2 hard, 3 good, 4 easy) for one new card\n"
    "  and prints \"grade scheduled_days stability difficulty due\" per review\n";

// A time with an offset or Z; one without is read as UTC.
std::optional<qint64> parseTime(const QString& text) {
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid()) return std::nullopt;
    // A time without an offset comes back as local time; giving it the UTC zone reads the same
    // wall-clock text as UTC, so the result does not depend on the machine's time zone.
    if (t.timeSpec() == Qt::LocalTime) t.setTimeZone(QTimeZone::utc());
    return t.toSecsSinceEpoch();
}

// Whole seconds, printed in UTC with a trailing Z.
QString isoUtc(qint64 secs) {
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toString(Qt::ISODate);
}

}  // namespace

int runReviewCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err) {
    review::FsrsParams params;
    // With fuzz off, the same input always prints the same schedule.
    params.fuzz = false;
    // `args.at(0)` is the program name, so the subcommand is at index 1.
    if (args.size() < 2 || args.at(1) != QLatin1String("replay")) {
        err << kUsage;
        return kBadInput;
    }
    // Any argument other than `--retention` followed by a value leaves `ok` false and is rejected
    // with the retention message; if the flag is repeated, the last value wins.
    for (int i = 2; i < args.size(); ++i) {
        bool ok = false;
        if (args.at(i) == QLatin1String("--retention") && i + 1 < args.size())
            params.retention = args.at(++i).toDouble(&ok);
        if (!ok || params.retention < review::FsrsParams::kMinRetention ||
            params.retention > review::FsrsParams::kMaxRetention) {
            err << "vocalo-review: --retention takes a number from 0.70 to 0.97\n" << kUsage;
            return kBadInput;
        }
    }

    const review::Fsrs fsrs(params);
    review::CardMemory card;
    std::optional<qint64> previous;
    int lineNo = 0;
    QString line;
    // Blank and `#` lines are skipped but still counted, so error messages give the line's real
    // position in the input.
    while (in.readLineInto(&line)) {
        ++lineNo;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
        auto fail = [&](const QString& why) {
            err << "vocalo-review: line " << lineNo << ": " << why << ": " << trimmed << "\n";
            return kBadInput;
        };
        // Runs of spaces separate fields, but a tab does not, so a tab-separated line counts as a
        // single field and fails.
        const QStringList fields = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() != 2) return fail(QStringLiteral("expected \"ISO-8601-time grade\""));
        const std::optional<qint64> when = parseTime(fields.at(0));
        if (!when) return fail(QStringLiteral("not an ISO-8601 time"));
        // Two reviews at the same second are allowed; only going backwards in time is rejected.
        if (previous && *when < *previous)
            return fail(QStringLiteral("earlier than the review before it"));
        bool ok = false;
        const int grade = fields.at(1).toInt(&ok);
        if (!ok || grade < 1 || grade > 4) return fail(QStringLiteral("grade must be 1 to 4"));

        // The card starts as a default `CardMemory`, that is, a new card, and each review is
        // applied to the state left by the one before it.
        card = fsrs.next(card, *when, static_cast<review::Grade>(grade));
        previous = when;
        out << grade << ' ' << card.scheduledDays << ' ' << QString::number(card.stability, 'f', 4)
            << ' ' << QString::number(card.difficulty, 'f', 4) << ' ' << isoUtc(card.due) << "\n";
    }
    out.flush();
    return 0;
}
