#include "frames/words/WordFrameBase.h"

#include "core/Settings.h"
#include "frames/words/WordSettingsStrip.h"
#include "shell/BookDatabase.h"
#include "shell/ShellState.h"
#include "widgets/BalloonHint.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

WordFrameBase::WordFrameBase(const QString& name, int module, QString section,
                             const QString& muteName, QWidget* parent)
    : StudyFrame(name, module, parent),
      section_(std::move(section)),
      strip_(new WordSettingsStrip(muteName, this)),
      hint_(new BalloonHint(this)) {
    setLessonLabel(strip_->lessonLabel, MenuKind::Word);
    hint_->setObjectName(QStringLiteral("CnHintWindow1"));
    connect(this, &StudyFrame::lessonMenuRequested, hint_, &QWidget::hide);
    setupTimer(hintTimer_, "Timer_Hint", 2000);
    connect(&hintTimer_, &QTimer::timeout, this, &WordFrameBase::Timer_HintTimer);
    connect(strip_->speed, &QSlider::valueChanged, this, [this](int value) {
        if (loading_) return;
        Shell::setCurrentTempo(value);
        if (Settings* settings = Settings::instance())
            settings->writeInteger("SystemSet", "VqTTSSpeed_A", value);
    });
}

void WordFrameBase::setupTimer(QTimer& timer, const char* name, int ms) {
    timer.setObjectName(QLatin1String(name));
    timer.setSingleShot(true);
    timer.setInterval(ms);
}

std::optional<LessonSlot> WordFrameBase::lessonSlot(MenuKind kind) const {
    if (kind != MenuKind::Word) return std::nullopt;
    return LessonSlot{section_, QString()};
}

LessonNames WordFrameBase::startLesson() {
    const LessonNames names =
        readLessonNames(*Settings::instance(), {section_, QString()}, defaultWordLesson());
    setLessonNames(MenuKind::Word, names);
    openBookDatabase(MenuKind::Word, names.book);
    strip_->speed->setRange(-50, 50);
    strip_->speed->setValue(Shell::currentTempo());
    strip_->lessonLabel->setText(names.lesson);
    return names;
}

void WordFrameBase::armHint() {
    if (Shell::hintCounter() > 0) hintTimer_.start();
}

void WordFrameBase::Timer_HintTimer() {
    hintTimer_.stop();
    if (hintSuppressed()) return;
    QLabel* label = strip_->lessonLabel;
    hint_->showAt(label->mapToGlobal(QPoint(label->width() / 3, label->height())),
                  QStringLiteral("点击这里，选择学习课程！"));
}

void WordFrameBase::resizeEvent(QResizeEvent* event) {
    StudyFrame::resizeEvent(event);
    hint_->hide();
}

void WordFrameBase::layOut(QWidget* modes, QWidget* pages) {
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(strip_);
    right->addWidget(pages, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(modes);
    layout->addLayout(right, 1);
}
