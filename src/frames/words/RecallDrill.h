#pragma once

#include <QObject>

class DrillHost;
class ReviewRecallPage;

// "回想记忆": the word is spoken, the learner uncovers the word and its meaning by clicking where
// they are hidden and says whether the recollection was right. A known word leaves the queue,
// any other goes to its back; the last known word ends the drill with a message.
class RecallDrill : public QObject {
    Q_OBJECT
  public:
    // modeAfter: the frame's mode that OK of the closing message opens.
    RecallDrill(DrillHost& host, ReviewRecallPage& page, int modeAfter);

    // Entering the mode: the prompt and the first button page.
    void enter();
    // Clears the three labels and the counters.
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

  private:
    void counted();

    DrillHost& host_;
    ReviewRecallPage& page_;
    int modeAfter_;
    int reveal_ = 0;
    qint64 shownAtMs_ = -1;
    bool wordShown_ = false;
    bool meaningShown_ = false;
};
