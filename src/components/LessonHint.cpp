#include "components/LessonHint.h"

#include "widgets/BalloonHint.h"

#include <QLabel>
#include <QStyle>
#include <algorithm>

LessonHint::LessonHint(QWidget* frame, QLabel* label)
    : QObject(frame), label_(label), balloon_(new BalloonHint(frame)) {
    balloon_->setObjectName(QStringLiteral("CnHintWindow1"));
    timer_.setObjectName(QStringLiteral("Timer_Hint"));
    timer_.setSingleShot(true);
    timer_.setInterval(2000);
    connect(&timer_, &QTimer::timeout, this, &LessonHint::Timer_HintTimer);
}

void LessonHint::arm(int hintCounter) {
    if (hintCounter > 0) start(2000);
}

void LessonHint::start(int ms) {
    timer_.setInterval(ms);
    timer_.start();
}

void LessonHint::hide() {
    balloon_->hide();
}

void LessonHint::Timer_HintTimer() {
    timer_.stop();
    if (!label_ || (suppressed_ && suppressed_())) return;
    balloon_->showAt(label_->mapToGlobal(QPoint(textAnchorX(*label_), label_->height())),
                     QStringLiteral("点击这里，选择学习课程！"));
}

// The label stretches across the strip: a third of its width is empty space on a wide window,
// so the balloon points a third of the way into the lesson name itself.
int LessonHint::textAnchorX(const QLabel& label) {
    const QRect box = label.contentsRect();
    const int text = std::min(label.fontMetrics().horizontalAdvance(label.text()), box.width());
    const Qt::Alignment align = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    int left = box.left();
    if (align & Qt::AlignRight) left = box.right() + 1 - text;
    if (align & Qt::AlignHCenter) left = box.left() + (box.width() - text) / 2;
    return left + text / 3;
}
