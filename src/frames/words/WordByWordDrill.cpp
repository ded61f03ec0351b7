/*
 * Drives the word-by-word drill. A 100 ms timer counts 15 seconds per word while the page asks,
 * and the handlers switch between the asking, confirming and studying button pages. "Remembered"
 * leads to confirming. "Right" feeds a correct review and removes the word, or ends the drill on
 * the last word. "Wrong", "forgotten" and a time-out feed a wrong review and show the word for
 * study. "Next" restarts the count and moves the word to the back of the queue. Every sub-mode the
 * page reports is stored at once under WordSteno.
 */
#include "frames/words/WordByWordDrill.h"

#include "components/DrillEnding.h"
#include "components/DrillHost.h"
#include "components/FrameContext.h"
#include "components/ReviewFeed.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "store/WorkingTable.h"

namespace {

const QString kSection = QStringLiteral("WordSteno");

// Builds the prompt text; the countdown starts at kLimitSeconds, which is 15.
QString askPrompt(int secondsLeft) {
    return QStringLiteral(" 您是否记得这个单词？判断时间(秒)：%1").arg(secondsLeft);
}

}  // namespace

WordByWordDrill::WordByWordDrill(DrillHost& host, WordByWordPage& page, int modeAfter)
    : QObject(&page), host_(host), page_(page), modeAfter_(modeAfter) {
    timer_.setObjectName(QStringLiteral("ZC_JSTimer"));
    timer_.setInterval(100);  // ticks until stopped
    connect(&timer_, &QTimer::timeout, this, &WordByWordDrill::ZC_JSTimerTimer);
    connect(page_.remembered, &QToolButton::clicked, this, &WordByWordDrill::sSpeedButton6Click);
    connect(page_.forgotten, &QToolButton::clicked, this, &WordByWordDrill::sSpeedButton7Click);
    connect(page_.right, &QToolButton::clicked, this, &WordByWordDrill::sSpeedButton8Click);
    connect(page_.wrong, &QToolButton::clicked, this, &WordByWordDrill::sSpeedButton9Click);
    connect(page_.next, &QToolButton::clicked, this, &WordByWordDrill::sSpeedButton10Click);
    connect(page_.speak, &QToolButton::clicked, this, &WordByWordDrill::sSpeedButton11Click);
    // The sub-mode is stored as soon as it is chosen, so enter() can restore it next time.
    connect(&page_, &WordDrillPage::subModeChosen, this, [this](int mode) {
        host_.context().settings.writeInteger(kSection, "ZC_Learn_Mode", mode);
    });
}

void WordByWordDrill::enter() {
    page_.prompt->setText(askPrompt(kLimitSeconds));
    page_.showButtons(WordByWordPage::Asking);
    // Uses 1 when nothing is stored. checkSubMode applies the mode even if its button is already
    // checked, and its signal writes the value back.
    page_.checkSubMode(host_.context().settings.readInteger(kSection, "ZC_Learn_Mode", 1));
}

void WordByWordDrill::showDone() {
    // Words done are the total minus the records left. For example, a total of 20 with 14 left
    // shows 6.
    page_.setDone(host_.total() - host_.table().recordCount());
}

void WordByWordDrill::showAfterLoad() {
    host_.setPositionCaption(QStringLiteral("逐词记忆"));
    showDone();
    page_.setTotal(host_.total());
    page_.refill(host_.table());
    // A reload after the closing message starts from the question, not from where it ended.
    page_.showButtons(WordByWordPage::Asking);
    startCountdown();
    host_.speakSoon();  // the load's move to the first word speaks it
}

void WordByWordDrill::showOnMove() {
    page_.refill(host_.table());
    showDone();
    startCountdown();
    host_.speakSoon();
}

// Stopping first makes every call restart from a fresh start_. With an empty table, the timer
// stays stopped.
void WordByWordDrill::startCountdown() {
    timer_.stop();
    if (host_.table().isEmpty()) return;  // nothing to remember
    start_ = Clock::nowMs();
    page_.prompt->setText(askPrompt(kLimitSeconds));
    timer_.start();
}

void WordByWordDrill::ZC_JSTimerTimer() {
    // Elapsed time is truncated to whole seconds. At 15.9 s, elapsed is 15 and the label shows 0;
    // at 16.0 s, elapsed is 16, which exceeds 15, so the word times out.
    const qint64 elapsed = (Clock::nowMs() - start_) / 1000;
    // The label counts 15 … 0; the word counts as forgotten one second after it showed 0. A
    // late tick cannot skip the time-out.
    if (elapsed <= kLimitSeconds) {
        page_.prompt->setText(askPrompt(kLimitSeconds - int(elapsed)));
        return;
    }
    timer_.stop();
    // A time-out counts exactly like pressing "不记得".
    feedReview(host_, review::Source::WordByWord, false);
    study();
}

void WordByWordDrill::study() {
    page_.showButtons(WordByWordPage::Studying);
    page_.prompt->setText(QStringLiteral(" 请大声朗读三遍，并认真记忆！"));
    sSpeedButton11Click();
    page_.showAll();
}

// The countdown stops and the whole word is revealed and spoken; the answer is not judged until "正
// 确" or "错 误".
void WordByWordDrill::sSpeedButton6Click() {
    page_.showButtons(WordByWordPage::Confirming);
    page_.prompt->setText(QStringLiteral(" 您确认正确记住了吗？"));
    timer_.stop();
    page_.showAll();
    sSpeedButton11Click();
}

void WordByWordDrill::sSpeedButton7Click() {
    timer_.stop();
    feedReview(host_, review::Source::WordByWord, false);
    study();
}

void WordByWordDrill::sSpeedButton8Click() {
    feedReview(host_, review::Source::WordByWord, true);
    // With fewer than 2 records, this is the last word. The counter jumps to the total and the
    // closing message runs; the record itself stays in the table.
    if (host_.table().recordCount() < 2) {
        page_.setDone(host_.total());
        finishDrill(host_,
                    QStringLiteral("在逐词记忆中已经学习完，点击“确定”进入拼写记忆功能学习，"
                                   "点击“取消”则重新开始逐词记忆学习。"),
                    [this] { host_.switchMode(modeAfter_); });
        return;
    }
    host_.table().removeCurrent();  // the next word shows, is spoken and timed
    page_.showButtons(WordByWordPage::Asking);
    page_.prompt->setText(askPrompt(kLimitSeconds));
}

// The labels are already visible, because this button page is reached only through
// sSpeedButton6Click, which calls showAll.
void WordByWordDrill::sSpeedButton9Click() {
    feedReview(host_, review::Source::WordByWord, false);
    page_.showButtons(WordByWordPage::Studying);
    page_.prompt->setText(QStringLiteral(" 请大声朗读三遍，并认真记忆！"));
    sSpeedButton11Click();
}

void WordByWordDrill::sSpeedButton10Click() {
    // The countdown restarts before the word moves to the back.
    page_.showButtons(WordByWordPage::Asking);
    page_.prompt->setText(askPrompt(kLimitSeconds));
    startCountdown();
    host_.moveWordToBack();  // the new first word shows, is spoken and timed
}

void WordByWordDrill::sSpeedButton11Click() {
    host_.speakNow();
}
