#pragma once

#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QWidget>

// The recall page of the word review frame (sTabSheet1): the word, its phonetic notation and its
// meaning hidden in boxes the learner clicks to uncover, the prompt, the verdict buttons and the
// counters. RecallDrill drives it.
class ReviewRecallPage : public QWidget {
    Q_OBJECT
  public:
    explicit ReviewRecallPage(QWidget* parent = nullptr);

    // The prompt and the button page (0 none, 1 正确/错误, 2 下一个).
    void showPrompt(const QString& text, int buttonPage);
    void clearLabels();
    void setDone(int value);
    void resetCounters();  // "完成:", "总共:"

    QLabel* word;             // HX_DispLabel
    QLabel* phonetic;         // HX_RomanLabel
    QLabel* meaning;          // HX_ChineseLabel
    QLabel* prompt;           // sLabel7
    QStackedWidget* buttons;  // sPageControl2
    QToolButton* right;       // sSpeedButton8
    QToolButton* wrong;       // sSpeedButton9
    QToolButton* next;        // sSpeedButton10
    QToolButton* speak;       // sSpeedButton11
    QToolButton* saveWord;    // sSpeedButton5 "存到用户词库"
    QLabel* done;             // HX_JSLabel
    QLabel* count;            // HX_RecCount_Label

  signals:
    void wordClicked();
    void meaningClicked();
    void phoneticClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
