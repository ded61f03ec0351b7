/*
 * Builds the sentence practice page on top of TypingPage and fills its two labels as the checked
 * sub-mode says. The clear sentence is kept aside so that reveal can show it after an answer, even
 * when it was masked or hidden.
 */
#include "frames/sentences/SentencePracticePage.h"

#include "components/PageLabels.h"
#include "frames/sentences/LetterMask.h"
#include "widgets/Fonts.h"

namespace {

const QStringList kSubModeCaptions = {QStringLiteral("对照练习"), QStringLiteral("对位练习"),
                                      QStringLiteral("听写练习"), QStringLiteral("翻译练习")};

}  // namespace

SentencePracticePage::SentencePracticePage(QWidget* parent)
    : TypingPage(kSubModeCaptions, QStringLiteral("sTabSheet2"), QStringLiteral("sPanel49"),
                 parent) {
    sentence = wordLabel(QStringLiteral("TXie_DispLabel"), spanishFont(26), this);
    sentence->setStyleSheet(QStringLiteral("color: #1F5FA8;"));
    meaning = wordLabel(QStringLiteral("TXie_ChineseLabel"), chineseFont(24), this);
    placeLabels({sentence, meaning});
    answerBox->edit->setPlaceholderText(QStringLiteral("输入句子后按回车键"));
    answerBox->edit->setFont(spanishFont(22));
    answerBox->useFullWidth();
}

void SentencePracticePage::checkSubMode(int mode) {
    // Modes are 1-based and the buttons are 0-based: mode 2 checks subModes[1]. Anything outside
    // 1..4 becomes Parallel.
    if (mode < Parallel || mode > Translation) mode = Parallel;
    if (subModes[mode - 1]->isChecked()) {
        emit subModeChosen(mode);
    } else {
        subModes[mode - 1]->setChecked(true);  // the toggle reports it
    }
}

void SentencePracticePage::showSentence(const QString& text, const QString& translation) {
    sentence_ = text;
    const int mode = subMode();
    // Parallel shows the sentence and its translation, Masked the letter mask and the translation,
    // Dictation neither label, and Translation only the translation.
    sentence->setText(mode == Masked ? letterMask(text) : text);
    meaning->setText(translation);
    sentence->setVisible(mode == Parallel || mode == Masked);
    meaning->setVisible(mode != Dictation);
}

void SentencePracticePage::reveal() {
    sentence->setText(sentence_);
    sentence->show();
    meaning->show();
}

// The kept sentence is cleared as well, so a reveal after clearAll shows nothing.
void SentencePracticePage::clearAll() {
    sentence_.clear();
    sentence->clear();
    meaning->clear();
    answerBox->clear();
}
