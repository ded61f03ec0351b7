#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

class TWordFrame02;

// The dictation page of the word review frame (sTabSheet3): the word is spoken, the learner
// types it and presses Enter. A right answer removes the word from the queue, a wrong one (an
// empty answer too) sends it to the back. Three sub-modes decide what is shown meanwhile.
class ReviewDictationPage : public QWidget {
    Q_OBJECT
  public:
    enum SubMode { PhoneticAndMeaning = 1, MeaningOnly = 2, ListeningOnly = 3 };

    ReviewDictationPage(TWordFrame02& frame, QWidget* parent = nullptr);

    // Entering the mode: "音标词意" disabled, the stored sub-mode checked.
    void enter();
    // Clears the labels, the answer box, its picture and the counters.
    void clear();
    // After a load or a resume: counters and the first word.
    void showAfterLoad();
    // Every move of the working table while this page shows: the next word, spoken.
    void showWord();
    void stopTimers() { timer_.stop(); }

    // Handlers.
    void judge();                // Enter in sEdit1
    void TXie_TimerTimer();      // the next word after a verdict
    void sSpeedButton12Click();  // 发 音
    void subModeClicked(int subMode);

    int subMode() const;
    int verdict() const { return verdict_; }
    QTimer* timer() { return &timer_; }

    QRadioButton* subModes[3];  // TXie_sRadioButton1..3
    QLabel* word;               // TXie_DispLabel
    QLabel* phonetic;           // TXie_RomanLabel
    QLabel* meaning;            // TXie_ChineseLabel
    QLineEdit* answer;          // sEdit1
    QLabel* picture;            // Image2
    QLabel* okPicture;          // Image_OK (hidden)
    QLabel* noPicture;          // Image_NO (hidden)
    QToolButton* speak;         // sSpeedButton12
    QLabel* done;               // TXie_JSLabel
    QLabel* count;              // TXie_RecCount_Label

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applySubMode();
    void fillLabels();
    void setDone(int value);

    TWordFrame02& frame_;
    QTimer timer_;  // TXie_Timer
    int verdict_ = 0;
};
