/*
 * Builds the dictation page on TypingPage with three sub-mode captions and adds the word, phonetic
 * and meaning labels, with answer and picture pointing into the answer box. applySubMode shows
 * labels by the checked sub-mode, and clearLabels empties them together with the answer box.
 */
#include "frames/words/ReviewDictationPage.h"

#include "components/PageLabels.h"
#include "widgets/Fonts.h"

namespace {

const QStringList kSubModeCaptions = {QStringLiteral("音标词意"), QStringLiteral("纯 词 意"),
                                      QStringLiteral("纯 听 力")};

}  // namespace

ReviewDictationPage::ReviewDictationPage(QWidget* parent)
    : TypingPage(kSubModeCaptions, QStringLiteral("sTabSheet3"), QStringLiteral("sPanel82"),
                 parent) {
    word = wordLabel("TXie_DispLabel", spanishFont(40, true), this);
    phonetic = wordLabel("TXie_RomanLabel", spanishFont(22), this);
    meaning = wordLabel("TXie_ChineseLabel", chineseFont(26), this);
    word->setStyleSheet(QStringLiteral("color: #1F5FA8;"));
    placeLabels({word, phonetic, meaning});
    answer = answerBox->edit;
    picture = answerBox->picture;
}

void ReviewDictationPage::applySubMode() {
    const int mode = subMode();
    // The word stays hidden in every sub-mode. For example, mode 2 (MeaningOnly) hides the
    // phonetic and shows the meaning, while mode 3 hides both.
    word->hide();
    phonetic->setVisible(mode == PhoneticAndMeaning);
    meaning->setVisible(mode != ListeningOnly);
}

void ReviewDictationPage::clearLabels() {
    for (QLabel* l : {word, phonetic, meaning}) l->clear();
    answerBox->clear();
}
