#pragma once

#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QWidget>

class TWordFrame02;

// The recall page of the word review frame (sTabSheet1): the word is spoken, the learner uncovers
// the word and its meaning by clicking where they are hidden and says whether the recollection
// was right. A known word leaves the queue, any other goes to its back.
class ReviewRecallPage : public QWidget {
    Q_OBJECT
  public:
    ReviewRecallPage(TWordFrame02& frame, QWidget* parent = nullptr);

    // Entering the mode: the prompt and the first button page.
    void enter();
    // Clears the three labels and the counters ("完成:", "总共:").
    void clear();
    // After a load or a resume: counters and the first word.
    void showAfterLoad();
    // Every move of the working table while this page shows: the next word, spoken.
    void showWord();

    // Handlers.
    void wordClicked();          // HX_DispLabel
    void meaningClicked();       // HX_ChineseLabel
    void phoneticClicked();      // HX_RomanLabel
    void sSpeedButton8Click();   // 正 确
    void sSpeedButton9Click();   // 错 误
    void sSpeedButton10Click();  // 下一个
    void sSpeedButton11Click();  // 发 音

    int revealCount() const { return reveal_; }

    QLabel* word;             // HX_DispLabel
    QLabel* phonetic;         // HX_RomanLabel
    QLabel* meaning;          // HX_ChineseLabel
    QLabel* prompt;           // sLabel7
    QStackedWidget* buttons;  // sPageControl2: 0 none, 1 正确/错误, 2 下一个
    QToolButton* right;       // sSpeedButton8
    QToolButton* wrong;       // sSpeedButton9
    QToolButton* next;        // sSpeedButton10
    QToolButton* speak;       // sSpeedButton11
    QToolButton* saveWord;    // sSpeedButton5 "存到用户词库"
    QLabel* done;             // HX_JSLabel
    QLabel* count;            // HX_RecCount_Label

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void counted();
    void setDone(int value);

    TWordFrame02& frame_;
    int reveal_ = 0;
    bool wordShown_ = false;
    bool meaningShown_ = false;
};
