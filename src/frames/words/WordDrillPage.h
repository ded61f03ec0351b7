#pragma once

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

class WorkingTable;

// What the two drill pages of the word learning frame share: the three sub-mode radio buttons,
// the word, phonetic and meaning labels in a white area, the "发 音" button and the counters
// "完成:" / "总共:". The sub-mode decides which labels show while the learner answers.
class WordDrillPage : public QWidget {
    Q_OBJECT
  public:
    enum SubMode { WordShown = 1, MeaningShown = 2, ListeningOnly = 3 };

    struct Names {
        const char* page;          // sTabSheet3 / sTabSheet4
        const char* prefix;        // ZC / PX
        const char* area;          // sPanel49 / sPanel82
        const char* wordPanel;     // sPanel50 / sPanel83
        const char* meaningPanel;  // sPanel54 / sPanel92
        const char* speak;         // sSpeedButton11 / sSpeedButton12
    };
    WordDrillPage(const Names& names, QWidget* parent = nullptr);

    int subMode() const;
    // Checks the radio button of mode (1..3, anything else counts as 1) and applies it, also
    // when it was checked already.
    void checkSubMode(int mode);
    void applySubMode();
    void showAll();
    void clearLabels();
    void fillLabels(const WorkingTable& table);
    // The labels of the current word as the sub-mode shows them.
    void refill(const WorkingTable& table);
    void setDone(int value);
    void setTotal(int value);
    void resetCounters();

    QList<QRadioButton*> subModes;  // <prefix>_sRadioButton1..3
    QLabel* word;                   // <prefix>_DispLabel
    QLabel* phonetic;               // <prefix>_RomanLabel
    QLabel* meaning;                // <prefix>_ChineseLabel
    QToolButton* speak;             // "发 音"
    QLabel* done;                   // <prefix>_JSLabel
    QLabel* count;                  // <prefix>_RecCount_Label

  signals:
    // A radio button became checked by the learner or by checkSubMode.
    void subModeChosen(int mode);

  protected:
    void resizeEvent(QResizeEvent* event) override;

    QVBoxLayout* areaLayout_;  // the white area, below the three labels
    QVBoxLayout* pageLayout_;  // between the area and the bottom row
    QHBoxLayout* bottom_;      // the counters … (here) … "发 音"

  private:
    QFrame* area_;
    QWidget* wordPanel_;
    QWidget* meaningPanel_;
};
