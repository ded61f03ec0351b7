/*
 * Builds the shared game bar: it creates each control with its object name and caption, styles the
 * lesson label as a link, and arranges the controls in two rows.
 */
#include "frames/games/GameTopBar.h"

#include <QBoxLayout>

namespace {

// Returns the widget it names, so a control can be created and named in one expression.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* caption(const char* name, const char* text, QWidget* parent) {
    return named(new QLabel(QString::fromUtf8(text), parent), name);
}

}  // namespace

GameTopBar::GameTopBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sPanel1"));
    speak = named(new QCheckBox(QStringLiteral("朗读发音"), this), "sCheckBox1");
    soundHint = named(new QCheckBox(QStringLiteral("声音提示"), this), "sCheckBox2");
    iconHint = named(new QCheckBox(QStringLiteral("图标提示"), this), "sCheckBox3");
    noLimit = named(new QCheckBox(QStringLiteral("不限时间"), this), "sCheckBox4");
    speed = named(new QSlider(Qt::Horizontal, this), "sTrackBar1");
    // Centred on 0; the games set it from the current tempo and pass it as the clip speed.
    speed->setRange(-50, 50);
    speed->setMinimumWidth(120);
    speed->setMaximumWidth(200);
    lessonLabel = named(new QLabel(this), "SelLessonLabel");
    gauge = named(new QProgressBar(this), "sGauge1");
    // Shows the value as a percent of the range; 30 seconds left of 60 reads 50%.
    gauge->setFormat(QStringLiteral("%p%"));
    gauge->setMinimumWidth(110);
    gauge->setMaximumWidth(320);

    QFont strong = lessonLabel->font();
    strong.setBold(true);
    lessonLabel->setFont(strong);
    lessonLabel->setStyleSheet(QStringLiteral("color: #1F5FA8; text-decoration: underline;"));
    lessonLabel->setToolTip(QStringLiteral("点击选择学习课程"));
    lessonLabel->setMinimumWidth(80);

    // Two rows, so the bar fits the narrowest window with the lesson name whole.
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    for (QCheckBox* box : {speak, soundHint, iconHint, noLimit}) top->addWidget(box);
    top->addStretch(1);
    top->addWidget(caption("sLabel3", "朗读速度", this));
    top->addWidget(speed);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(caption("sLabel5", "学习课程:", this));
    // The lesson label and the gauge share the spare width equally through their stretch of 1.
    bottom->addWidget(lessonLabel, 1);
    bottom->addWidget(caption("sLabel1", "计    时:", this));
    bottom->addWidget(gauge, 1);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(10, 4, 10, 4);
    rows->setSpacing(4);
    rows->addLayout(top);
    rows->addLayout(bottom);
}
