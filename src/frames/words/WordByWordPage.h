#pragma once

#include "frames/words/WordDrillPage.h"

#include <QStackedWidget>

// The word-by-word page of the word learning frame (sTabSheet3): the word and its meaning per
// sub-mode, the prompt line with the countdown, and three button pages: "记 得"/"不记得" while
// asking, "正 确"/"错 误" while confirming, "下一个" while studying.
class WordByWordPage : public WordDrillPage {
    Q_OBJECT
  public:
    enum ButtonPage { Asking = 0, Confirming = 1, Studying = 2 };

    explicit WordByWordPage(QWidget* parent = nullptr);

    void showButtons(ButtonPage page) { buttonPages->setCurrentIndex(page); }

    QLabel* prompt;               // sLabel7
    QStackedWidget* buttonPages;  // sPageControl2 with sTabSheet6..8
    QToolButton* remembered;      // sSpeedButton6 "记 得"
    QToolButton* forgotten;       // sSpeedButton7 "不记得"
    QToolButton* right;           // sSpeedButton8 "正 确"
    QToolButton* wrong;           // sSpeedButton9 "错 误"
    QToolButton* next;            // sSpeedButton10 "下一个"
};
