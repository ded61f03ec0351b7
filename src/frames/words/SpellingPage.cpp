#include "frames/words/SpellingPage.h"

#include "frames/words/AnswerPictures.h"
#include "frames/words/PageLabels.h"

#include <QKeyEvent>

SpellingPage::SpellingPage(QWidget* parent)
    : WordDrillPage({"sTabSheet4", "PX", "sPanel82", "sPanel83", "sPanel92", "sSpeedButton12"},
                    parent) {
    answer = answerBox(this, this);
    picture = pictureLabel("Image2", this);
    okPicture = pictureLabel("Image_OK", this);
    okPicture->setPixmap(answerPicture(true));
    okPicture->hide();
    noPicture = pictureLabel("Image_NO", this);
    noPicture->setPixmap(answerPicture(false));
    noPicture->hide();

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addSpacing(46);  // balances the picture so the box stays centred
    row->addWidget(answer, 4);
    row->addWidget(picture);
    row->addStretch(1);
    areaLayout_->addSpacing(8);
    areaLayout_->addLayout(row);
    bottom_->addWidget(okPicture);
    bottom_->addWidget(noPicture);
}

void SpellingPage::showVerdict(bool right) {
    picture->setPixmap((right ? okPicture : noPicture)->pixmap());
}

void SpellingPage::clearAnswer() {
    picture->clear();
    answer->clear();
}

bool SpellingPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == answer && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit answerEntered();
            return true;
        }
    }
    return WordDrillPage::eventFilter(watched, event);
}
