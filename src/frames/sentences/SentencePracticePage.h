#pragma once

#include "components/TypingPage.h"

// The input practice page of the sentence reading frame (sTabSheet2): the four sub-modes, the
// sentence (or its letter mask) and its translation, the answer box, "发 音" and the counters.
class SentencePracticePage : public TypingPage {
    Q_OBJECT
  public:
    // Translation: only the prompt shows; the learner writes the Spanish.
    enum SubMode { Parallel = 1, Masked = 2, Dictation = 3, Translation = 4 };

    explicit SentencePracticePage(QWidget* parent = nullptr);

    // Checks the radio button of mode (1..4, anything else counts as 1); subModeChosen follows,
    // also when it was checked already.
    void checkSubMode(int mode);
    // The two labels from a sentence and its translation, shown or masked as the sub-mode says.
    void showSentence(const QString& sentence, const QString& translation);
    // Both labels in clear (after an answer).
    void reveal();
    void clearAll();

    QLabel* sentence;  // TXie_DispLabel
    QLabel* meaning;   // TXie_ChineseLabel

  private:
    QString sentence_;
};
