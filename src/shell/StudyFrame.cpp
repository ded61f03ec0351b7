/*
 * Implements the common part of the study frames and a process-wide table that maps module numbers
 * to frame factories. A frame keeps its word and sentence lesson names, and its lesson label emits
 * lessonMenuRequested when clicked. setLesson stores a pick in the names, the label and the
 * settings, then calls the frame's own lessonPicked.
 */
#include "shell/StudyFrame.h"

#include "core/Settings.h"

#include <QEvent>
#include <QMap>
#include <QMouseEvent>

namespace {

QMap<int, FrameRegistry::Factory>& factories() {
    // Adding a module that is already registered replaces its earlier factory.
    static QMap<int, FrameRegistry::Factory> map;
    return map;
}

// Clicks on the lesson label pop up the lesson menu.
class LabelClick : public QObject {
  public:
    // Parented to the frame, so the filter is destroyed with it.
    LabelClick(StudyFrame* frame, MenuKind kind, std::function<void(const QPoint&)> onClick)
        : QObject(frame), onClick_(std::move(onClick)) {
        Q_UNUSED(kind);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        // Only a mouse-button release runs the callback, and that event is consumed; every other
        // event passes on to the label.
        if (event->type() != QEvent::MouseButtonRelease) return false;
        onClick_(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }

  private:
    std::function<void(const QPoint&)> onClick_;
};

}  // namespace

StudyFrame::StudyFrame(const QString& name, int module, QWidget* parent)
    : QWidget(parent), module_(module) {
    setObjectName(name);
    setAutoFillBackground(true);
}

LessonNames StudyFrame::lesson(MenuKind kind) const {
    return kind == MenuKind::Word ? word_ : sentence_;
}

void StudyFrame::setLessonNames(MenuKind kind, const LessonNames& names) {
    (kind == MenuKind::Word ? word_ : sentence_) = names;
}

void StudyFrame::setLessonLabel(QLabel* label, MenuKind kind) {
    lessonLabel_ = label;
    label->setObjectName(QStringLiteral("SelLessonLabel"));
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(new LabelClick(
        this, kind, [this, kind](const QPoint& at) { emit lessonMenuRequested(kind, at); }));
}

void StudyFrame::setLesson(MenuKind kind, const LessonPick& pick) {
    const auto slot = lessonSlot(kind);
    // A frame with no slot for this kind ignores the pick entirely: names, label and keys all stay
    // as they were.
    if (!slot) return;
    setLessonNames(kind, pick.names);
    // The label is held by a QPointer, so a label already deleted is skipped.
    if (lessonLabel_) lessonLabel_->setText(pick.names.lesson);
    if (Settings* settings = Settings::instance()) writeLessonKeys(*settings, *slot, pick);
    lessonPicked(kind);
}

namespace FrameRegistry {
void add(int module, Factory factory) {
    factories().insert(module, std::move(factory));
}
bool has(int module) {
    return factories().contains(module);
}
StudyFrame* create(int module, QWidget* parent) {
    const auto it = factories().constFind(module);
    // An unregistered module gives nullptr rather than a frame.
    return it == factories().constEnd() ? nullptr : (*it)(parent);
}
void remove(int module) {
    factories().remove(module);
}
}  // namespace FrameRegistry
