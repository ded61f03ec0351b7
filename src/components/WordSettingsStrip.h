#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>

// The settings strip of the word frames (sPanel1): the lesson and position labels, the reading
// speed, the three repeat spinners and the three check boxes. The frames attach their own change
// rules; the strip only lays the controls out with their names and captions.
class WordSettingsStrip : public QWidget {
    Q_OBJECT
  public:
    // muteName: "sCheckBox3" in the learning frame, "sCheckBox4" in the review frame.
    explicit WordSettingsStrip(const QString& muteName, QWidget* parent = nullptr);

    QLabel* lessonLabel;       // SelLessonLabel
    QLabel* positionLabel;     // LearnPositionLabel
    QLabel* spanishCaption;    // sLabel2
    QSlider* speed;            // sTrackBar1
    QSpinBox* spanishRepeats;  // sSpinEdit1
    QSpinBox* chineseRepeats;  // sSpinEdit2
    QSpinBox* pause;           // sSpinEdit3
    QCheckBox* speakChinese;   // sCheckBox1
    QCheckBox* randomOrder;    // sCheckBox2
    QCheckBox* mute;           // sCheckBox3 / sCheckBox4
};
