#include "frames/sentences/SentencePracticePage.h"

#include "components/PageLabels.h"
#include "frames/sentences/LetterMask.h"
#include "widgets/Fonts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const char* const kSubModeCaptions[3] = {"对照练习", "对位练习", "听写练习"};

}  // namespace

SentencePracticePage::SentencePracticePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sTabSheet2"));

    QHBoxLayout* top = subModeRow(kSubModeCaptions, QStringLiteral("TXie"), subModes, this,
                                  [this](int mode) { emit subModeChosen(mode); });

    sentence = wordLabel(QStringLiteral("TXie_DispLabel"), spanishFont(26), this);
    sentence->setStyleSheet(QStringLiteral("color: #1F5FA8;"));
    meaning = wordLabel(QStringLiteral("TXie_ChineseLabel"), chineseFont(24), this);
    // Hidden labels keep their place so the answer box does not jump when they show.
    for (QLabel* l : {sentence, meaning}) keepPlaceWhenHidden(l);
    answerBox = new AnswerBox(this);
    answerBox->edit->setPlaceholderText(QStringLiteral("输入句子后按回车键"));
    answerBox->edit->setFont(spanishFont(22));

    QFrame* area = whiteArea(QStringLiteral("sPanel49"), this);
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(20, 12, 20, 12);
    areaLayout->setSpacing(10);
    areaLayout->addStretch(1);
    areaLayout->addWidget(sentence);
    areaLayout->addWidget(meaning);
    areaLayout->addSpacing(8);
    areaLayout->addWidget(answerBox);
    areaLayout->addStretch(1);

    speak = pageButton(QStringLiteral("sSpeedButton12"), QStringLiteral("发 音"), this);
    done = counterLabel(QStringLiteral("TXie_JSLabel"), QStringLiteral("完成:"), this);
    count = counterLabel(QStringLiteral("TXie_RecCount_Label"), QStringLiteral("总共:"), this);
    QHBoxLayout* bottom = counterRow(done, count, speak);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addWidget(area, 1);
    layout->addLayout(bottom);
}

int SentencePracticePage::subMode() const {
    return checkedSubMode(subModes);
}

void SentencePracticePage::checkSubMode(int mode) {
    if (mode < Parallel || mode > Dictation) mode = Parallel;
    if (subModes[mode - 1]->isChecked()) {
        emit subModeChosen(mode);
    } else {
        subModes[mode - 1]->setChecked(true);  // the toggle reports it
    }
}

void SentencePracticePage::showSentence(const QString& text, const QString& translation) {
    sentence_ = text;
    const int mode = subMode();
    sentence->setText(mode == Masked ? letterMask(text) : text);
    meaning->setText(translation);
    sentence->setVisible(mode != Dictation);
    meaning->setVisible(mode != Dictation);
}

void SentencePracticePage::reveal() {
    sentence->setText(sentence_);
    sentence->show();
    meaning->show();
}

void SentencePracticePage::clearAll() {
    sentence_.clear();
    sentence->clear();
    meaning->clear();
    answerBox->clear();
}

void SentencePracticePage::setDone(int value) {
    done->setText(QStringLiteral("完成:%1").arg(value));
}

void SentencePracticePage::setTotal(int value) {
    count->setText(QStringLiteral("总共:%1").arg(value));
}
