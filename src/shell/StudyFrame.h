#pragma once

#include "shell/LessonNames.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class WorkingTable;

// A study frame shown in the main window's work area. The main window creates it, places it,
// calls StartFrame, hands it picked lessons and closes it; each frame adds its own behaviour.
class StudyFrame : public QWidget {
    Q_OBJECT
  public:
    // name: the frame's component name ("WordFrame01", …); module: its CurrentModule value.
    StudyFrame(const QString& name, int module, QWidget* parent = nullptr);

    int module() const { return module_; }

    // The frame's start operation, called right after placement.
    virtual void StartFrame() = 0;
    // The frame's own saves and releases before it is destroyed.
    virtual void closeFrame() {}

    // Where the frame keeps its lesson of a kind; none when it does not use that menu.
    virtual std::optional<LessonSlot> lessonSlot(MenuKind) const { return std::nullopt; }
    LessonNames lesson(MenuKind kind) const;
    // The lesson setter: names, lesson label, the six keys, then lessonPicked (stop and reload).
    void setLesson(MenuKind kind, const LessonPick& pick);

    // Keys the main window routes to the frame (Enter, Space, Left, Right); true when used.
    virtual bool mainWindowKey(int) { return false; }
    // The word working table of the word frames (saving a word to the user library).
    virtual WorkingTable* wordTable() { return nullptr; }

    // The label that shows the lesson and pops up the lesson menu.
    QLabel* lessonLabel() const { return lessonLabel_; }

  signals:
    // The learner asks for the lesson menu of a kind at a screen position.
    void lessonMenuRequested(MenuKind kind, const QPoint& globalPos);

  protected:
    // After a pick has been stored: stop what is playing and start the reload.
    virtual void lessonPicked(MenuKind) {}
    void setLessonNames(MenuKind kind, const LessonNames& names);
    void setLessonLabel(QLabel* label, MenuKind kind);

  private:
    int module_;
    LessonNames word_;
    LessonNames sentence_;
    QPointer<QLabel> lessonLabel_;
};

// Frames register how they are made; the navigation enables the buttons of registered modules.
namespace FrameRegistry {
using Factory = std::function<StudyFrame*(QWidget* parent)>;
void add(int module, Factory factory);
bool has(int module);
StudyFrame* create(int module, QWidget* parent);
void remove(int module);  // tests
}  // namespace FrameRegistry
