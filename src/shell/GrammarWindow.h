#pragma once

#include <QPointer>
#include <QWidget>

struct FrameContext;
class StudyFrame;

// The grammar viewer in a window of its own, for a lesson's "本课语法": the study frame in the
// main window keeps its place and its drill. Made at the first use and kept for the run.
class GrammarWindow : public QWidget {
    Q_OBJECT
  public:
    GrammarWindow(FrameContext& context, QWidget* parent);

    // Shows the window, in front, at a title's document; the viewer is made and started at the
    // first call.
    void showDocument(const QString& title);
    StudyFrame* viewer() const { return viewer_; }

  private:
    FrameContext& context_;
    QPointer<StudyFrame> viewer_;
};
