#pragma once

#include "components/ListeningWorker.h"
#include "components/StudyFrame.h"
#include "components/WordTextLesson.h"
#include "store/WorkingTable.h"

#include <QTimer>

class LessonHint;
class VoiceOutPanels;

// The MP3 production frame: turns a word or text lesson into one MP3 plus an LRC lyric file.
// The lesson is loaded into WordTextTemp as for the voice repeat frame; "开 始" hands its
// items to a ListeningWorker, which writes the file off the GUI thread while the frame shows
// the item being written, the progress and the elapsed time. "停 止" ends the run after the
// block being written; the file then holds everything so far.
class TVoiceOutFrame : public StudyFrame {
    Q_OBJECT
  public:
    static constexpr const char* kSection = "VoiceOut";

    explicit TVoiceOutFrame(FrameContext& context, QWidget* parent = nullptr);
    ~TVoiceOutFrame() override;

    static FrameTraits traits();

    void StartFrame() override;
    void closeFrame() override;
    std::optional<LessonSlot> lessonSlot(MenuKind kind) const override;

    // Handlers by their control names, callable from tests.
    void Timer1Timer();
    void sSpeedButton1Click();
    void sSpeedButton2Click();
    void sSpeedButton3Click();
    void Timer_JSTimer();
    void Timer_HintTimer();

    VoiceOutPanels* panels() const { return panels_; }
    WorkingTable& table() { return table_; }
    ListeningWorker& worker() { return worker_; }
    bool isRunning() const { return worker_.isRunning(); }
    bool isLoading() const { return loading_; }
    int content() const { return content_; }
    const QString& outputFolder() const { return outPath_; }
    QTimer* timer(const QString& name);

    // Sets the output location as the output folder dialog does.
    void setOutputFolder(const QString& folder);

  protected:
    void lessonPicked(MenuKind kind) override;
    void lessonLabelClicked() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    MenuKind kind() const { return content_ == 0 ? MenuKind::Word : MenuKind::Sentence; }
    WordTextLesson::Content lessonContent() const {
        return content_ == 0 ? WordTextLesson::Content::Words : WordTextLesson::Content::Text;
    }
    void connectControls();
    void readSettings();
    void showLessonName();
    void showItem();
    void startRun();
    void runFinished(const ListeningOutcome& outcome);
    void setIdle(bool idle);
    ListeningOptions options() const;

    VoiceOutPanels* panels_;
    LessonHint* hint_;
    WorkingTable table_;
    ListeningWorker worker_;
    QTimer timer1_;
    QTimer timerJS_;
    QString outPath_;
    QString mp3Path_;
    QString lrcPath_;
    QStringList itemNames_;  // what a read failure names
    qint64 startTick_ = 0;
    int content_ = 0;
    int total_ = 0;
    bool loading_ = false;
};
