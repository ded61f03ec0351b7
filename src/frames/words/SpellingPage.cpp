/*
 * Puts the answer box below the drill page's area after an 8-pixel gap; answer and picture point
 * at its edit and picture.
 */
#include "frames/words/SpellingPage.h"

SpellingPage::SpellingPage(QWidget* parent)
    : WordDrillPage({"sTabSheet4", "PX", "sPanel82", "sPanel83", "sPanel92", "sSpeedButton12"},
                    parent),
      answerBox(new AnswerBox(this)),
      answer(answerBox->edit),
      picture(answerBox->picture) {
    areaLayout_->addSpacing(8);
    areaLayout_->addWidget(answerBox);
}
