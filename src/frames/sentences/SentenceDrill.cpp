#include "frames/sentences/SentenceDrill.h"

#include "components/DrillHost.h"
#include "components/FrameContext.h"
#include "components/ReviewFeed.h"
#include "core/Settings.h"
#include "frames/sentences/SentencePracticePage.h"
#include "store/WorkingTable.h"

namespace {

const QString kSection = QStringLiteral("Sentence");

}  // namespace

SentenceDrill::SentenceDrill(DrillHost& host, SentencePracticePage& page)
    : QObject(&page), host_(host), page_(page), ending_(host, "TXie_Timer", this) {
    page_.answerBox->bindLenient(host_.context().settings);
    connect(page_.answerBox, &AnswerBox::entered, this, &SentenceDrill::judge);
    connect(page_.speak, &QToolButton::clicked, this, &SentenceDrill::sSpeedButton12Click);
    connect(&page_, &SentencePracticePage::subModeChosen, this, &SentenceDrill::subModeClicked);
}

void SentenceDrill::enter() {
    page_.checkSubMode(host_.context().settings.readInteger(kSection, "TXie_Learn_Mode", 1));
}

void SentenceDrill::subModeClicked(int mode) {
    // Only how the sentence shows changes; the queue stays as it is.
    if (!host_.table().isEmpty())
        page_.showSentence(host_.table().text("JuZi"), host_.table().text("JuYi"));
    host_.context().settings.writeInteger(kSection, "TXie_Learn_Mode", mode);
    if (host_.isShowing(&page_)) page_.answerBox->edit->setFocus();
}

void SentenceDrill::showDone() {
    page_.setDone(host_.total() - host_.table().recordCount());
}

void SentenceDrill::showSentence() {
    page_.clearAll();
    const WorkingTable& table = host_.table();
    if (!table.isEmpty()) page_.showSentence(table.text("JuZi"), table.text("JuYi"));
    showDone();
    page_.answerBox->edit->setFocus();
    host_.speakSoon();
}

void SentenceDrill::showAfterLoad() {
    page_.setTotal(host_.total());
    showSentence();
}

void SentenceDrill::showOnMove() {
    showSentence();
}

void SentenceDrill::judge() {
    // One verdict per sentence: Enter during the wait after it, or after the end, does nothing.
    if (ending_.busy()) return;
    if (page_.answerBox->typed().isEmpty() || host_.table().isEmpty()) return;
    feedTypedReview(host_, review::Source::SentenceInput, *page_.answerBox);
    ending_.judgeTyped(
        *page_.answerBox, host_.table().text("JuZi"), QStringLiteral("System"),
        [this](bool last) {
            page_.reveal();
            if (last) page_.setDone(host_.total());
        },
        QStringLiteral("在听写记忆中已经学习完，点击“确定”选择新的课程进行学习，"
                       "点击“取消”则重新开始逐词记忆学习。"));
}

void SentenceDrill::sSpeedButton12Click() {
    host_.speakSoon();
    page_.answerBox->edit->setFocus();
}
