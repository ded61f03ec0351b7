#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>

// The follow-read page of the word learning frame (sTabSheet2): the word with its phonetic
// notation and meaning, the previous and next words, the mark, and a place for the recording
// panel.
class WordFollowPage : public QWidget {
    Q_OBJECT
  public:
    explicit WordFollowPage(QWidget* parent = nullptr);

    QLabel* previousWord;     // GD_YiXueLabel
    QLabel* word;             // GD_DispLabel
    QLabel* phonetic;         // GD_RomanLabel
    QLabel* meaning;          // GD_ChineseLabel
    QLabel* nextWord;         // GD_WeiXueLabel
    QLabel* position;         // GD_JSLabel
    QLabel* mark;             // Image1
    QToolButton* prior;       // sSpeedButton15
    QToolButton* next;        // sSpeedButton16
    QToolButton* markButton;  // sSpeedButton17
    QToolButton* speak;       // sSpeedButton18 "发 音"
    QWidget* recordingArea;   // holds the recording panel

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* wordArea_;      // sPanel11
    QWidget* wordPanel_;     // LeaPanel
    QWidget* meaningPanel_;  // ChinesePanel
};
