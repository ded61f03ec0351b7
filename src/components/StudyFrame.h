#pragma once

#include "components/FrameContext.h"
#include "components/LessonNames.h"

#include <QLabel>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class FullScreenHost;
class WorkingTable;

// What the shell must know of a frame, declared where the frame registers itself.
struct FrameTraits {
    // The catalogue workers started after the frame's start.
    bool wordMenu = false;
    bool sentenceMenu = false;
    // The user word library menu is rebuilt after the start (frames that save words).
    bool userWordMenu = false;
    // The alphabet and phonetics boards keep this size where the work area allows it.
    std::optional<QSize> fixedSize;
    // The book databases the frame reads ("Word_Data", "Sentence_Data"), released at its close.
    QStringList databases;
};

// A study frame shown in the main window's work area. The main window creates it with the
// program's context, places it, calls StartFrame, hands it picked lessons and closes it.
class StudyFrame : public QWidget {
    Q_OBJECT
  public:
    // name: the frame's component name ("WordFrame01", …); module: its CurrentModule value.
    StudyFrame(FrameContext& context, const QString& name, int module, QWidget* parent = nullptr);

    int module() const { return module_; }
    FrameContext& context() const { return context_; }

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
    // The word working table of the frames that save words to the user library.
    virtual WorkingTable* wordTable() { return nullptr; }
    // The frame whose browse page the full-screen window shows, if this one feeds it.
    virtual FullScreenHost* fullScreenHost() { return nullptr; }
    // A document viewer goes to the entry of a title and shows its document; false where the
    // frame has no such entry.
    virtual bool showDocument(const QString&) { return false; }

    // The label that shows the lesson and pops up the lesson menu.
    QLabel* lessonLabel() const { return lessonLabel_; }

  protected:
    // After a pick has been stored: stop what is playing and start the reload.
    virtual void lessonPicked(MenuKind) {}
    void setLessonNames(MenuKind kind, const LessonNames& names);
    // Clicks on the label pop up the lesson menu of the kind; lessonLabelClicked runs first.
    void setLessonLabel(QLabel* label, MenuKind kind);
    // The same for a frame whose content switches between words and texts: the label opens the
    // menu of the kind shown now, and only a pick of that kind changes its text.
    void setLessonLabel(QLabel* label, std::function<MenuKind()> kind);
    virtual void lessonLabelClicked() {}
    // The reading frames' arrangement: the mode buttons down the left, the settings strip over
    // the pages on the right.
    void layOutWithModes(QWidget* modes, QWidget* strip, QWidget* pages);

    FrameContext& context_;

  private:
    int module_;
    LessonNames word_;
    LessonNames sentence_;
    QPointer<QLabel> lessonLabel_;
    std::function<MenuKind()> labelKind_;
};

// Frames register how they are made and what the shell must know of them; the navigation
// enables the buttons of registered modules.
namespace FrameRegistry {
using Factory = std::function<StudyFrame*(FrameContext& context, QWidget* parent)>;
struct Entry {
    Factory create;
    FrameTraits traits;
};
void add(int module, Entry entry);
bool has(int module);
// Default traits for a module that is not registered.
FrameTraits traits(int module);
StudyFrame* create(int module, FrameContext& context, QWidget* parent);
void remove(int module);  // tests
}  // namespace FrameRegistry
