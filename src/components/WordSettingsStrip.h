#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>
#include <functional>

class Settings;

// The settings strip of the word frames (sPanel1): the lesson and position labels, the reading
// speed, the three repeat spinners and the three check boxes, laid out with their names and
// captions. The frames attach their own change rules, or the reading frames' common ones.
class WordSettingsStrip : public QWidget {
    Q_OBJECT
  public:
    // muteName: "sCheckBox3" in the learning frame, "sCheckBox4" in the review frame.
    explicit WordSettingsStrip(const QString& muteName, QWidget* parent = nullptr);

    // The reading frames' rules: each spinner and check box stores its key in section as it
    // changes, except while quiet() holds (a frame loading or showing stored values); a change
    // of "随机顺序" then asks for a reload.
    void storeIn(Settings& settings, const QString& section, std::function<bool()> quiet,
                 std::function<void()> reload);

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
