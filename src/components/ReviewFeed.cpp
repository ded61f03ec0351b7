/*
 * Turns a drill's result on the working table's current row into a review verdict and hands it to
 * the frame context's review sink. The item kind decides the book alias and the text column.
 */
#include "components/ReviewFeed.h"

#include "components/AnswerBox.h"
#include "components/AnswerCheck.h"
#include "components/DrillHost.h"
#include "components/FrameContext.h"
#include "core/Clock.h"
#include "review/ReviewSink.h"
#include "store/WorkingTable.h"

void feedReview(DrillHost& host, review::Source source, bool right, qint64 shownAtMs) {
    review::ReviewSink* sink = host.context().review;
    // With no sink or an empty table, nothing is sent.
    if (!sink || host.table().isEmpty()) return;
    const bool word = review::kindOf(source) == review::ItemKind::Word;
    review::ReviewVerdict verdict;
    verdict.source = source;
    verdict.bookAlias = word ? QStringLiteral("Word_Data") : QStringLiteral("Sentence_Data");
    verdict.text = host.table().text(word ? QStringLiteral("DanCi") : QStringLiteral("JuZi"));
    verdict.facts.right = right;
    // Shown at 10000 and now 12500 gives 2500 ms; a negative shownAtMs gives -1.
    verdict.facts.answerMs = shownAtMs < 0 ? -1 : Clock::nowMs() - shownAtMs;
    sink->verdict(verdict);
}

void feedTypedReview(DrillHost& host, review::Source source, AnswerBox& box) {
    if (!host.context().review || host.table().isEmpty()) return;
    const bool word = review::kindOf(source) == review::ItemKind::Word;
    const QString stored =
        host.table().text(word ? QStringLiteral("DanCi") : QStringLiteral("JuZi"));
    // A typed answer is not timed, so shownAtMs stays -1.
    feedReview(host, source, AnswerCheck::isRight(box.typed(), stored, box.lenient()));
}
