/*
 * Runs the spelling drill against the host's working table. The sub-mode is kept under
 * "WordSteno", the page shows the current record and the counters, and DrillEnding handles the
 * verdict, the wait and the end message. The host calls showAfterLoad after a load and showOnMove
 * on each move, and Enter in the answer box reaches judge.
 */
#include "frames/words/SpellingDrill.h"

#include "components/DrillHost.h"
#include "components/FrameContext.h"
#include "components/ReviewFeed.h"
#include "core/Settings.h"
#include "store/WorkingTable.h"

namespace {

const QString kSection = QStringLiteral("WordSteno");

}  // namespace

SpellingDrill::SpellingDrill(DrillHost& host, SpellingPage& page)
    : QObject(&page), host_(host), page_(page), ending_(host, "PX_Timer", this) {
    page_.answerBox->bindLenient(host_.context().settings);
    connect(page_.answerBox, &AnswerBox::entered, this, &SpellingDrill::judge);
    connect(page_.speak, &QToolButton::clicked, this, &SpellingDrill::sSpeedButton12Click);
    // A newly chosen sub-mode is stored at once. Focus goes back to the answer edit only while
    // this page is the one showing.
    connect(&page_, &WordDrillPage::subModeChosen, this, [this](int mode) {
        host_.context().settings.writeInteger(kSection, "PX_Learn_Mode", mode);
        if (host_.isShowing(&page_)) page_.answerBox->edit->setFocus();
    });
}

void SpellingDrill::enter() {
    // The stored sub-mode is read, or 1 when none has been stored.
    page_.checkSubMode(host_.context().settings.readInteger(kSection, "PX_Learn_Mode", 1));
}

void SpellingDrill::showDone() {
    // Done counts the words that have left the queue: a total of 20 with 15 records left shows 5.
    page_.setDone(host_.total() - host_.table().recordCount());
}

void SpellingDrill::showAfterLoad() {
    host_.setPositionCaption(QStringLiteral("拼写记忆"));
    page_.clearAnswer();
    showDone();
    page_.setTotal(host_.total());
    page_.refill(host_.table());
    host_.speakSoon();  // the load's move to the first word speaks it
}

void SpellingDrill::showOnMove() {
    page_.clearAnswer();
    page_.refill(host_.table());
    showDone();
    host_.speakSoon();
}

void SpellingDrill::judge() {
    if (ending_.busy()) return;  // one verdict per word
    // An empty answer or an empty table gives no verdict, and nothing is fed to review.
    if (page_.answerBox->typed().isEmpty() || host_.table().isEmpty()) return;
    // The typed answer is fed to review first; DrillEnding then compares it with the current
    // record's "DanCi".
    feedTypedReview(host_, review::Source::Spelling, *page_.answerBox);
    ending_.judgeTyped(
        *page_.answerBox, host_.table().text("DanCi"), QStringLiteral("SystemSet"),
        [this](bool last) {
            page_.showAll();
            // On the last word the counter is set to the full total rather than derived from the
            // table's record count.
            if (last) page_.setDone(host_.total());
        },
        QStringLiteral("在拼写记忆中已经学习完，点击“确定”选择新的课程进行学习，"
                       "点击“取消”则重新开始逐词记忆学习。"));
}

void SpellingDrill::sSpeedButton12Click() {
    host_.speakNow();
    page_.answerBox->edit->setFocus();
}
