#pragma once

#include "components/StudyFrame.h"
#include "store/WorkingTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

class LessonHint;
class RecordingPanel;

// "语音复读": repeat after the voice, one item at a time. The items of a word lesson ("单词")
// or a text lesson ("课文") are shown one by one; each is spoken once when shown, the learner
// records and listens on the recording panel, and moving on drops the recording. There is no
// automatic cycle.
class TVoiceRepeatFrame : public StudyFrame {
    Q_OBJECT
  public:
    enum Content { Words = 0, Text = 1 };
    static FrameTraits traits();

    explicit TVoiceRepeatFrame(FrameContext& context, QWidget* parent = nullptr);
    ~TVoiceRepeatFrame() override;

    void StartFrame() override;
    void closeFrame() override;
    std::optional<LessonSlot> lessonSlot(MenuKind kind) const override;

    // Handlers, as the controls and timers call them.
    void Timer1Timer();          // the loader
    void sSpeedButton11Click();  // "发 音"
    void sSpeedButton3Click();   // "上一个"
    void sSpeedButton4Click();   // "下一个"
    void sRadioButton1Click();   // "单词"
    void sRadioButton2Click();   // "课文"
    void sCheckBox2Click();      // "随机顺序"
    void sTrackBar1Change();     // the reading speed
    void Timer_HintTimer();

    Content content() const { return content_; }
    bool isLoading() const { return loading_; }
    WorkingTable& items() { return table_; }
    RecordingPanel* recordingPanel() const { return panel_; }
    QTimer* timer1() { return &timer1_; }
    LessonHint* hint() const { return hint_; }

  protected:
    void lessonPicked(MenuKind kind) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void build();
    void layOut();
    void showItem();
    void setMoveButtons();
    void clearLabels();
    MenuKind menuKind() const { return content_ == Words ? MenuKind::Word : MenuKind::Sentence; }
    // Reads the selection of the content shown and puts its lesson in the label.
    void showSelection();

    WorkingTable table_;  // WordTextTemp
    Content content_ = Words;
    bool loading_ = false;
    QTimer timer1_;

    QLabel* lessonCaption_ = nullptr;   // sLabel5
    QLabel* lessonLabel_ = nullptr;     // SelLessonLabel
    QLabel* contentCaption_ = nullptr;  // sLabel8
    QRadioButton* words_ = nullptr;     // sRadioButton1
    QRadioButton* text_ = nullptr;      // sRadioButton2
    QWidget* itemPanel_ = nullptr;      // sPanel107
    QLabel* word_ = nullptr;            // FD_DispLabel
    QLabel* roman_ = nullptr;           // FD_RomanLabel
    QLabel* chinese_ = nullptr;         // FD_ChineseLabel
    QLabel* position_ = nullptr;        // FD_JSPanel
    QToolButton* prior_ = nullptr;      // sSpeedButton3
    QToolButton* next_ = nullptr;       // sSpeedButton4
    QPushButton* speak_ = nullptr;      // sSpeedButton11
    QSlider* speed_ = nullptr;          // sTrackBar1
    QCheckBox* random_ = nullptr;       // sCheckBox2
    QWidget* unused_ = nullptr;         // the shared strip's controls, disabled here
    RecordingPanel* panel_ = nullptr;
    LessonHint* hint_ = nullptr;
};
