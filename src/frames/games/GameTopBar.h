#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QWidget>

// The top bar both word games share: speech, sound and icon hints, no time limit, the reading
// speed, the lesson label and the clock gauge. The frames attach the rules.
class GameTopBar : public QWidget {
    Q_OBJECT
  public:
    explicit GameTopBar(QWidget* parent = nullptr);

    QCheckBox* speak;      // sCheckBox1 "朗读发音"
    QCheckBox* soundHint;  // sCheckBox2 "声音提示"
    QCheckBox* iconHint;   // sCheckBox3 "图标提示"
    QCheckBox* noLimit;    // sCheckBox4 "不限时间"
    QSlider* speed;        // sTrackBar1
    QLabel* lessonLabel;   // SelLessonLabel
    QProgressBar* gauge;   // sGauge1, the remaining time in percent
};
