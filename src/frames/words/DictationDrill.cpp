/*
 * Drives the dictation page: each word is shown with its labels cleared, the sub-mode reapplied
 * and the word spoken, and Enter in the answer box hands the typed text to DrillEnding, which
 * judges it against the current record's DanCi and ends the drill after the last word. The chosen
 * sub-mode is stored under WordReview/TXie_Learn_Mode and restored by enter().
 */
#include "frames/words/DictationDrill.h"

#include "components/DrillHost.h"
#include "components/FrameContext.h"
#include "components/ReviewFeed.h"
#include "components/WordLesson.h"
#include "core/Settings.h"
#include "frames/words/ReviewDictationPage.h"
#include "store/WorkingTable.h"

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("WordReview");

}  // namespace

DictationDrill::DictationDrill(DrillHost& host, ReviewDictationPage& page)
    : QObject(&page), host_(host), page_(page), ending_(host, "TXie_Timer", this) {
    connect(&page_, &ReviewDictationPage::subModeChosen, this, &DictationDrill::subModeClicked);
    page_.answerBox->bindLenient(host_.context().settings);
    connect(page_.answerBox, &AnswerBox::entered, this, &DictationDrill::judge);
    connect(page_.speak, &QToolButton::clicked, this, &DictationDrill::sSpeedButton12Click);
}

void DictationDrill::enter() {
    page_.subModes[0]->setEnabled(false);
    const int stored = host_.context().settings.readInteger(kSection, "TXie_Learn_Mode", 1);
    // A stored value outside 1..3 is clamped, e.g. 0 checks the first button and 7 the third.
    page_.subModes[std::clamp(stored, 1, 3) - 1]->setChecked(true);
    page_.applySubMode();
}

void DictationDrill::subModeClicked(int mode) {
    page_.applySubMode();
    host_.context().settings.writeInteger(kSection, "TXie_Learn_Mode", mode);
    // Focus moves to the answer only while this page is the one showing.
    if (host_.isShowing(&page_)) page_.answer->setFocus();
}

void DictationDrill::clear() {
    page_.clearLabels();
    page_.resetCounters();
}

void DictationDrill::fillLabels() {
    const WorkingTable& table = host_.table();
    // With no record left, the labels stay as clearLabels left them.
    if (table.isEmpty()) return;
    page_.word->setText(table.text("DanCi"));
    page_.phonetic->setText(table.text("YinBiao"));
    page_.meaning->setText(WordLesson::meaningText(table.value("CiXing"), table.value("CiYi")));
}

void DictationDrill::showAfterLoad() {
    page_.setTotal(host_.total());
    showWord();
}

void DictationDrill::showWord() {
    page_.clearLabels();
    page_.applySubMode();
    fillLabels();
    // Done counts the words no longer in the table, e.g. 20 words with 15 left shows 5.
    page_.setDone(host_.total() - host_.table().recordCount());
    sSpeedButton12Click();
}

void DictationDrill::judge() {
    if (ending_.busy()) return;           // one verdict per word
    if (host_.table().isEmpty()) return;  // an empty answer is a wrong one
    feedTypedReview(host_, review::Source::Dictation, *page_.answerBox);
    ending_.judgeTyped(
        *page_.answerBox, host_.table().text("DanCi"), QStringLiteral("System"),
        [this](bool last) {
            for (QLabel* l : {page_.word, page_.phonetic, page_.meaning}) l->show();
            if (last) page_.setDone(host_.total());
        },
        QStringLiteral("在听写记忆中已经学习完，点击“确定”选择新的课程进行学习，"
                       "点击“取消”则重新开始逐词记忆学习。"));
}

void DictationDrill::sSpeedButton12Click() {
    host_.speakSoon();
    page_.answer->setFocus();
}
