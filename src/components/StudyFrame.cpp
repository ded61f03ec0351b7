/*
 * Base of the study frames. It keeps the word and sentence lesson names and wires the lesson label
 * to the host's lesson menu. It also holds the process-wide registry of frame factories and
 * traits, keyed by module number. setLesson() works in a fixed order: slot check, names, label
 * text, settings keys, then the frame's lessonPicked hook.
 */
#include "components/StudyFrame.h"

#include "components/ShellHost.h"
#include "core/Settings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMap>
#include <QMouseEvent>

namespace {

QMap<int, FrameRegistry::Entry>& entries() {
    // The function-local static is built on first call, so registrations made during static
    // initialisation find the map ready.
    static QMap<int, FrameRegistry::Entry> map;
    return map;
}

// Clicks on the lesson label pop up the lesson menu.
class LabelClick : public QObject {
  public:
    LabelClick(QObject* parent, std::function<void(const QPoint&)> onClick)
        : QObject(parent), onClick_(std::move(onClick)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // Only button releases are taken; other events go on to the label.
        if (event->type() != QEvent::MouseButtonRelease) return false;
        onClick_(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }

  private:
    std::function<void(const QPoint&)> onClick_;
};

}  // namespace

StudyFrame::StudyFrame(FrameContext& context, const QString& name, int module, QWidget* parent)
    : QWidget(parent), context_(context), module_(module) {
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
    // The fixed kind is wrapped in a lambda, so both overloads share one path.
    setLessonLabel(label, [kind] { return kind; });
}

void StudyFrame::setLessonLabel(QLabel* label, std::function<MenuKind()> kind) {
    lessonLabel_ = label;
    labelKind_ = std::move(kind);
    label->setObjectName(QStringLiteral("SelLessonLabel"));
    label->setCursor(Qt::PointingHandCursor);
    // The filter is a child of the frame and is deleted with it. The menu kind is asked at click
    // time, after lessonLabelClicked has run.
    label->installEventFilter(new LabelClick(this, [this](const QPoint& at) {
        lessonLabelClicked();
        context_.host.popupLessonMenu(labelKind_(), at);
    }));
}

void StudyFrame::setLesson(MenuKind kind, const LessonPick& pick) {
    const auto slot = lessonSlot(kind);
    // A frame with no slot for this kind ignores the pick completely.
    if (!slot) return;
    setLessonNames(kind, pick.names);
    // The label text changes only if the label shows this kind now.
    if (lessonLabel_ && labelKind_ && labelKind_() == kind)
        lessonLabel_->setText(pick.names.lesson);
    writeLessonKeys(context_.settings, *slot, pick);
    lessonPicked(kind);
}

namespace FrameRegistry {
void add(int module, Entry entry) {
    // Registering a module again replaces its earlier entry.
    entries().insert(module, std::move(entry));
}
bool has(int module) {
    return entries().contains(module);
}
FrameTraits traits(int module) {
    const auto it = entries().constFind(module);
    // An unregistered module gets default traits: no menus, no fixed size and no databases.
    return it == entries().constEnd() ? FrameTraits{} : it->traits;
}
StudyFrame* create(int module, FrameContext& context, QWidget* parent) {
    const auto it = entries().constFind(module);
    // Returns null for an unregistered module.
    return it == entries().constEnd() ? nullptr : it->create(context, parent);
}
void remove(int module) {
    entries().remove(module);
}
}  // namespace FrameRegistry

void StudyFrame::layOutWithModes(QWidget* modes, QWidget* strip, QWidget* pages) {
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(strip);
    // A stretch of 1 gives the pages all the height the strip leaves.
    right->addWidget(pages, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(modes);
    // The right column takes all the width left after the mode buttons.
    layout->addLayout(right, 1);
}
