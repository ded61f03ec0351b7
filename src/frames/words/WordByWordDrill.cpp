#include "frames/words/WordByWordDrill.h"

#include "core/Clock.h"
#include "core/Settings.h"
#include "frames/words/ModeButtons.h"
#include "frames/words/TWordFrame01.h"
#include "frames/words/WordSettingsStrip.h"

namespace {

const QString kSection = QStringLiteral("WordSteno");

QString askPrompt(int secondsLeft) {
    return QStringLiteral(" 您是否记得这个单词？判断时间(秒)：%1").arg(secondsLeft);
}

}  // namespace

WordByWordDrill::WordByWordDrill(TWordFrame01& frame, WordByWordPage& page)
    : QObject(&page), frame_(frame), page_(page) {
    timer_.setObjectName(QStringLiteral("ZC_JSTimer"));
    timer_.setInterval(100);  // ticks until stopped
    connect(&timer_, &QTimer::timeout, this, &WordByWordDrill::ZC_JSTimerTimer);
    connect(page_.remembered, &QToolButton::clicked, this, &WordByWordDrill::sSpeedButton6Click);
    connect(page_.forgotten, &QToolButton::clicked, this, &WordByWordDrill::sSpeedButton7Click);
    connect(page_.right, &QToolButton::clicked, this, &WordByWordDrill::sSpeedButton8Click);
    connect(page_.wrong, &QToolButton::clicked, this, &WordByWordDrill::sSpeedButton9Click);
    connect(page_.next, &QToolButton::clicked, this, &WordByWordDrill::sSpeedButton10Click);
    connect(page_.speak, &QToolButton::clicked, this, &WordByWordDrill::sSpeedButton11Click);
    connect(&page_, &WordDrillPage::subModeChosen, this,
            [](int mode) { Settings::instance()->writeInteger(kSection, "ZC_Learn_Mode", mode); });
}

void WordByWordDrill::enter() {
    page_.prompt->setText(askPrompt(kLimitSeconds));
    page_.showButtons(WordByWordPage::Asking);
    page_.checkSubMode(Settings::instance()->readInteger(kSection, "ZC_Learn_Mode", 1));
}

void WordByWordDrill::showDone() {
    page_.setDone(frame_.total() - frame_.table().recordCount());
}

void WordByWordDrill::refill() {
    page_.clearLabels();
    page_.applySubMode();
    page_.fillLabels(frame_.table());
}

void WordByWordDrill::showAfterLoad() {
    frame_.strip()->positionLabel->setText(QStringLiteral("逐词记忆"));
    showDone();
    page_.setTotal(frame_.total());
    refill();
    // A reload after the closing message starts from the question, not from where it ended.
    page_.showButtons(WordByWordPage::Asking);
    startCountdown();
    frame_.startSpeak();  // the load's move to the first word speaks it
}

void WordByWordDrill::showOnMove() {
    refill();
    showDone();
    startCountdown();
    frame_.startSpeak();
}

void WordByWordDrill::startCountdown() {
    timer_.stop();
    if (frame_.table().isEmpty()) return;  // nothing to remember
    start_ = Clock::nowMs();
    page_.prompt->setText(askPrompt(kLimitSeconds));
    timer_.start();
}

void WordByWordDrill::ZC_JSTimerTimer() {
    const qint64 elapsed = (Clock::nowMs() - start_) / 1000;
    // The label counts 15 … 0; the word counts as forgotten one second after it showed 0. A
    // late tick cannot skip the time-out.
    if (elapsed <= kLimitSeconds) {
        page_.prompt->setText(askPrompt(kLimitSeconds - int(elapsed)));
        return;
    }
    timer_.stop();
    study();
}

void WordByWordDrill::study() {
    page_.showButtons(WordByWordPage::Studying);
    page_.prompt->setText(QStringLiteral(" 请大声朗读三遍，并认真记忆！"));
    sSpeedButton11Click();
    page_.showAll();
}

void WordByWordDrill::sSpeedButton6Click() {
    page_.showButtons(WordByWordPage::Confirming);
    page_.prompt->setText(QStringLiteral(" 您确认正确记住了吗？"));
    timer_.stop();
    page_.showAll();
    sSpeedButton11Click();
}

void WordByWordDrill::sSpeedButton7Click() {
    timer_.stop();
    study();
}

void WordByWordDrill::sSpeedButton8Click() {
    if (frame_.table().recordCount() < 2) {
        page_.setDone(frame_.total());
        if (drillFinished(frame_.lessonName(),
                          QStringLiteral("在逐词记忆中已经学习完，点击“确定”进入拼写记忆功能学习，"
                                         "点击“取消”则重新开始逐词记忆学习。"))) {
            frame_.modeButtonClick(TWordFrame01::Spelling);
        } else {
            frame_.reload();
        }
        return;
    }
    frame_.table().removeCurrent();  // the next word shows, is spoken and timed
    page_.showButtons(WordByWordPage::Asking);
    page_.prompt->setText(askPrompt(kLimitSeconds));
}

void WordByWordDrill::sSpeedButton9Click() {
    page_.showButtons(WordByWordPage::Studying);
    page_.prompt->setText(QStringLiteral(" 请大声朗读三遍，并认真记忆！"));
    sSpeedButton11Click();
}

void WordByWordDrill::sSpeedButton10Click() {
    page_.showButtons(WordByWordPage::Asking);
    page_.prompt->setText(askPrompt(kLimitSeconds));
    startCountdown();
    frame_.moveWordToBack();  // the new first word shows, is spoken and timed
}

void WordByWordDrill::sSpeedButton11Click() {
    frame_.speak(0);
}
