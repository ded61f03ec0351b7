/*
 * Builds the settings strip above a word frame's pages: labels, the speed slider, three spin boxes
 * and three check boxes. Each gets an object name, and all are placed in a two-row grid.
 */
#include "frames/words/WordSettingsStrip.h"

#include <QGridLayout>

namespace {

// Returns the widget it names, so creating and naming fit in one expression.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* caption(const char* name, const char* text, QWidget* parent) {
    return named(new QLabel(QString::fromUtf8(text), parent), name);
}

// Each spinner starts at 1; only the upper bound differs: 99 for the repeat counts, 9 for the
// pause.
QSpinBox* spinner(const char* name, int max, QWidget* parent) {
    auto* box = named(new QSpinBox(parent), name);
    box->setRange(1, max);
    box->setFixedWidth(52);
    return box;
}

}  // namespace

WordSettingsStrip::WordSettingsStrip(const QString& muteName, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sPanel1"));
    lessonLabel = named(new QLabel(this), "SelLessonLabel");
    positionLabel = named(new QLabel(this), "LearnPositionLabel");
    spanishCaption = caption("sLabel2", "西语发音次数:", this);
    speed = named(new QSlider(Qt::Horizontal, this), "sTrackBar1");
    // The same -50..50 range that startLesson sets before restoring the tempo.
    speed->setRange(-50, 50);
    speed->setMinimumWidth(120);
    spanishRepeats = spinner("sSpinEdit1", 99, this);
    chineseRepeats = spinner("sSpinEdit2", 99, this);
    pause = spinner("sSpinEdit3", 9, this);
    speakChinese = named(new QCheckBox(QStringLiteral("汉语发音"), this), "sCheckBox1");
    randomOrder = named(new QCheckBox(QStringLiteral("随机顺序"), this), "sCheckBox2");
    // Unlike the other widgets, the mute box takes its object name from the caller.
    mute = new QCheckBox(QStringLiteral("关闭声音"), this);
    mute->setObjectName(muteName);

    // One bold copy of the lesson label's font serves both the lesson and position labels.
    QFont strong = lessonLabel->font();
    strong.setBold(true);
    lessonLabel->setFont(strong);
    lessonLabel->setStyleSheet(QStringLiteral("color: #1F5FA8; text-decoration: underline;"));
    lessonLabel->setToolTip(QStringLiteral("点击选择学习课程"));
    positionLabel->setFont(strong);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(caption("sLabel5", "学习课程:", this), 0, 0);
    // In row 0 the lesson label spans columns 1 to 3 and the slider spans columns 7 and 8. Row 1
    // holds the counts, pause and check boxes, and columns 3 and 5 take the spare width.
    grid->addWidget(lessonLabel, 0, 1, 1, 3);
    grid->addWidget(caption("sLabel8", "当前位置:", this), 0, 4);
    grid->addWidget(positionLabel, 0, 5);
    grid->addWidget(caption("sLabel3", "朗读速度", this), 0, 6);
    grid->addWidget(speed, 0, 7, 1, 2);

    grid->addWidget(spanishCaption, 1, 0);
    grid->addWidget(spanishRepeats, 1, 1);
    grid->addWidget(caption("sLabel1", "汉语发音次数:", this), 1, 2);
    grid->addWidget(chineseRepeats, 1, 3);
    grid->addWidget(caption("sLabel9", "朗读间隔时间:", this), 1, 4);
    grid->addWidget(pause, 1, 5);
    grid->addWidget(speakChinese, 1, 6);
    grid->addWidget(randomOrder, 1, 7);
    grid->addWidget(mute, 1, 8);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
}
