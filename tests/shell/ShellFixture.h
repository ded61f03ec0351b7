#pragma once

#include "components/StudyFrame.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include <QLabel>
#include <memory>

struct Program;

// A program folder with a small catalogue (m_Data.dat), one word book, one sentence book and a
// user library, plus a help page; and the program started on it without the splash.
class ShellFixture {
  public:
    ShellFixture();
    ~ShellFixture();

    void start();  // hub form and main window
    Program& program() { return *program_; }

    TempProgramFolder folder;
    ScriptedDialogs dialogs;

  private:
    std::unique_ptr<Program> program_;
};

// A study frame for driving the main window: records what the window asks of it.
class ProbeFrame : public StudyFrame {
    Q_OBJECT
  public:
    ProbeFrame(FrameContext& context, const QString& name, int module, QWidget* parent);
    void StartFrame() override { ++started; }
    void closeFrame() override;
    std::optional<LessonSlot> lessonSlot(MenuKind kind) const override;
    bool mainWindowKey(int key) override;

    int started = 0;
    int picks = 0;
    QList<int> keys;
    static int closed;

  protected:
    void lessonPicked(MenuKind) override { ++picks; }

  private:
    QLabel* label_;
};

// Registers probe frames for the word learning (4), word review (5) and sentence (7) modules.
void registerProbeFrames();
void unregisterProbeFrames();
