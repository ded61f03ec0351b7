/*
 * Runs the recall drill on its page: each word shown starts with hidden labels, an updated done
 * count and the time it appeared, and is spoken. Revealing both the word and the meaning switches
 * the prompt to the judging question. Right feeds a timed review and removes the word, or on the
 * last one ends the drill with a message whose OK switches to modeAfter_; Wrong feeds an untimed
 * review and speaks the word again; Next moves the word to the back.
 */
#include "frames/words/RecallDrill.h"

#include "components/DrillEnding.h"
#include "components/DrillHost.h"
#include "components/ReviewFeed.h"
#include "components/WordLesson.h"
#include "core/Clock.h"
#include "frames/words/ReviewRecallPage.h"
#include "store/WorkingTable.h"

namespace {

const QString kAsk = QStringLiteral(" 提示:听发音回想单词，点击单词位置查看。");
const QString kJudge = QStringLiteral(" 听到的与所想的是否正确吗？");
const QString kStudy = QStringLiteral("  请大声朗读三遍，并认真记忆！");

}  // namespace

RecallDrill::RecallDrill(DrillHost& host, ReviewRecallPage& page, int modeAfter)
    : QObject(&page), host_(host), page_(page), modeAfter_(modeAfter) {
    connect(page_.right, &QToolButton::clicked, this, &RecallDrill::sSpeedButton8Click);
    connect(page_.wrong, &QToolButton::clicked, this, &RecallDrill::sSpeedButton9Click);
    connect(page_.next, &QToolButton::clicked, this, &RecallDrill::sSpeedButton10Click);
    connect(page_.speak, &QToolButton::clicked, this, &RecallDrill::sSpeedButton11Click);
    connect(&page_, &ReviewRecallPage::wordClicked, this, &RecallDrill::wordClicked);
    connect(&page_, &ReviewRecallPage::meaningClicked, this, &RecallDrill::meaningClicked);
    connect(&page_, &ReviewRecallPage::phoneticClicked, this, &RecallDrill::phoneticClicked);
    page_.showPrompt(kAsk, 0);
}

void RecallDrill::enter() {
    page_.showPrompt(kAsk, 0);
}

void RecallDrill::clear() {
    page_.clearLabels();
    wordShown_ = meaningShown_ = false;
    reveal_ = 0;
    page_.resetCounters();
}

void RecallDrill::showAfterLoad() {
    page_.count->setText(QStringLiteral("总共:%1").arg(host_.total()));
    showWord();
}

void RecallDrill::showWord() {
    page_.clearLabels();
    wordShown_ = meaningShown_ = false;
    page_.setDone(host_.total() - host_.table().recordCount());
    reveal_ = 0;
    // The time the word appeared; only a Right answer passes it to feedReview.
    shownAtMs_ = Clock::nowMs();
    enter();
    host_.speakSoon();
}

void RecallDrill::counted() {
    ++reveal_;
    // The judging prompt needs both reveals: word then meaning counts 1 then 2, while clicking the
    // word twice stays at 1.
    if (reveal_ > 1) page_.showPrompt(kJudge, 1);
}

void RecallDrill::wordClicked() {
    const WorkingTable& table = host_.table();
    if (table.isEmpty()) return;
    page_.word->setText(table.text("DanCi"));
    // The text is refilled on each click but counted only the first time.
    if (wordShown_) return;
    wordShown_ = true;
    counted();
}

void RecallDrill::meaningClicked() {
    const WorkingTable& table = host_.table();
    if (table.isEmpty()) return;
    page_.meaning->setText(WordLesson::meaningText(table.value("CiXing"), table.value("CiYi")));
    if (meaningShown_) return;
    meaningShown_ = true;
    counted();
}

void RecallDrill::phoneticClicked() {
    // The phonetic notation can be shown at any time and never counts towards the judging prompt.
    if (!host_.table().isEmpty()) page_.phonetic->setText(host_.table().text("YinBiao"));
}

void RecallDrill::sSpeedButton8Click() {
    feedReview(host_, review::Source::Recall, true, shownAtMs_);
    WorkingTable& table = host_.table();
    // Fewer than two records means the known word is the last one, so the drill ends instead of
    // removing it.
    if (table.recordCount() < 2) {
        page_.setDone(host_.total());
        finishDrill(host_,
                    QStringLiteral("在回想记忆中已经学习完，点击“确定”进入听选记忆功能学习，"
                                   "点击“取消”则重新开始回想记忆学习。"),
                    [this] { host_.switchMode(modeAfter_); });
        return;
    }
    table.removeCurrent();  // the next word shows and is spoken
    // enter() restores the asking prompt for the word that now shows.
    enter();
}

void RecallDrill::sSpeedButton9Click() {
    feedReview(host_, review::Source::Recall, false);
    page_.showPrompt(kStudy, 2);
    // The word stays current; only Next sends it to the back.
    sSpeedButton11Click();
}

void RecallDrill::sSpeedButton10Click() {
    enter();
    host_.moveWordToBack();
}

void RecallDrill::sSpeedButton11Click() {
    host_.speakSoon();
}
