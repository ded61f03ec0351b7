#pragma once

#include "components/AnswerBox.h"

#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

// The input practice page of the sentence reading frame (sTabSheet2): the three sub-modes, the
// sentence (or its letter mask) and its translation, the answer box, "发 音" and the counters.
class SentencePracticePage : public QWidget {
    Q_OBJECT
  public:
    enum SubMode { Parallel = 1, Masked = 2, Dictation = 3 };

    explicit SentencePracticePage(QWidget* parent = nullptr);

    int subMode() const;
    // Checks the radio button of mode (1..3, anything else counts as 1); subModeChosen follows,
    // also when it was checked already.
    void checkSubMode(int mode);
    // The two labels from a sentence and its translation, shown or masked as the sub-mode says.
    void showSentence(const QString& sentence, const QString& translation);
    // Both labels in clear (after an answer).
    void reveal();
    void clearAll();
    void setDone(int value);
    void setTotal(int value);

    QRadioButton* subModes[3];  // TXie_sRadioButton1..3
    QLabel* sentence;           // TXie_DispLabel
    QLabel* meaning;            // TXie_ChineseLabel
    AnswerBox* answerBox;       // sEdit1, Image2
    QToolButton* speak;         // sSpeedButton12 "发 音"
    QLabel* done;               // TXie_JSLabel
    QLabel* count;              // TXie_RecCount_Label

  signals:
    void subModeChosen(int mode);

  private:
    QString sentence_;
};
