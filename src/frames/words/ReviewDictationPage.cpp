#include "frames/words/ReviewDictationPage.h"

#include "components/PageLabels.h"
#include "widgets/Fonts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const char* const kSubModeCaptions[3] = {"音标词意", "纯 词 意", "纯 听 力"};

}  // namespace

ReviewDictationPage::ReviewDictationPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sTabSheet3"));

    QHBoxLayout* top = subModeRow(kSubModeCaptions, QStringLiteral("TXie"), subModes, this,
                                  [this](int mode) { emit subModeChosen(mode); });

    word = wordLabel("TXie_DispLabel", spanishFont(40, true), this);
    phonetic = wordLabel("TXie_RomanLabel", spanishFont(22), this);
    meaning = wordLabel("TXie_ChineseLabel", chineseFont(26), this);
    word->setStyleSheet(QStringLiteral("color: #1F5FA8;"));
    // Hidden labels keep their place so the answer box does not jump when they show.
    for (QLabel* l : {word, phonetic, meaning}) keepPlaceWhenHidden(l);
    answerBox = new AnswerBox(this);
    answer = answerBox->edit;
    picture = answerBox->picture;

    QFrame* area = whiteArea(QStringLiteral("sPanel82"), this);
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(30, 16, 30, 16);
    areaLayout->setSpacing(12);
    areaLayout->addStretch(1);
    areaLayout->addWidget(word);
    areaLayout->addWidget(phonetic);
    areaLayout->addWidget(meaning);
    areaLayout->addSpacing(12);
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

int ReviewDictationPage::subMode() const {
    return checkedSubMode(subModes);
}

void ReviewDictationPage::applySubMode() {
    const int mode = subMode();
    word->hide();
    phonetic->setVisible(mode == PhoneticAndMeaning);
    meaning->setVisible(mode != ListeningOnly);
}

void ReviewDictationPage::clearLabels() {
    for (QLabel* l : {word, phonetic, meaning}) l->clear();
    answerBox->clear();
}

void ReviewDictationPage::setDone(int value) {
    done->setText(QStringLiteral("完成:%1").arg(value));
}

void ReviewDictationPage::resetCounters() {
    done->setText(QStringLiteral("完成:"));
    count->setText(QStringLiteral("总共:"));
}
