#include "components/LessonHint.h"

#include "widgets/BalloonHint.h"

#include <QLabel>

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
    balloon_->showAt(label_->mapToGlobal(QPoint(label_->width() / 3, label_->height())),
                     QStringLiteral("点击这里，选择学习课程！"));
}
