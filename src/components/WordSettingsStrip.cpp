/*
 * Builds a strip of word-study settings: the lesson and position labels, a speed slider, three
 * spinners and three check boxes, laid out in two independent rows. storeIn() then ties the
 * spinners and boxes to integer keys in one settings section. It skips every write while quiet()
 * returns true and calls reload() after a random-order change it has written.
 */
#include "components/WordSettingsStrip.h"

#include "core/Settings.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

template <typename W>
W* named(W* widget, const char* name) {
    // Sets the object name and returns the same pointer, so a widget can be made and named in one
    // expression.
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* caption(const char* name, const char* text, QWidget* parent) {
    return named(new QLabel(QString::fromUtf8(text), parent), name);
}

QSpinBox* spinner(const char* name, int max, QWidget* parent) {
    auto* box = named(new QSpinBox(parent), name);
    // Every spinner starts at 1: both repeat counts go up to 99 and the pause up to 9.
    box->setRange(1, max);
    box->setFixedWidth(48);
    return box;
}

}  // namespace

WordSettingsStrip::WordSettingsStrip(const QString& muteName, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sPanel1"));
    lessonLabel = named(new QLabel(this), "SelLessonLabel");
    positionLabel = named(new QLabel(this), "LearnPositionLabel");
    spanishCaption = caption("sLabel2", "西语发音次数:", this);
    speed = named(new QSlider(Qt::Horizontal, this), "sTrackBar1");
    // The slider runs from -50 to 50, with 0 in the middle of its travel.
    speed->setRange(-50, 50);
    speed->setMinimumWidth(120);
    spanishRepeats = spinner("sSpinEdit1", 99, this);
    chineseRepeats = spinner("sSpinEdit2", 99, this);
    pause = spinner("sSpinEdit3", 9, this);
    speakChinese = named(new QCheckBox(QStringLiteral("汉语发音"), this), "sCheckBox1");
    randomOrder = named(new QCheckBox(QStringLiteral("随机顺序"), this), "sCheckBox2");
    mute = new QCheckBox(QStringLiteral("关闭声音"), this);
    // Unlike the other widgets, the mute box takes its object name from the caller, so strips
    // built by different callers can differ in it.
    mute->setObjectName(muteName);

    QFont strong = lessonLabel->font();
    strong.setBold(true);
    lessonLabel->setFont(strong);
    lessonLabel->setStyleSheet(QStringLiteral("color: #1F5FA8; text-decoration: underline;"));
    lessonLabel->setToolTip(QStringLiteral("点击选择学习课程"));
    positionLabel->setFont(strong);

    // Two rows of their own: a shared grid would give a column the width of its widest cell in
    // either row, and the strip must fit the narrowest window.
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(caption("sLabel5", "学习课程:", this));
    // Only the lesson label stretches in the top row; the position label keeps a minimum width of
    // 64 pixels.
    top->addWidget(lessonLabel, 1);
    top->addSpacing(8);
    top->addWidget(caption("sLabel8", "当前位置:", this));
    positionLabel->setMinimumWidth(64);
    top->addWidget(positionLabel);
    top->addSpacing(8);
    top->addWidget(caption("sLabel3", "朗读速度", this));
    top->addWidget(speed);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    // Each caption is followed by its spinner and a 4-pixel gap, so the three pairs read as
    // separate groups.
    const auto pair = [bottom](QLabel* label, QSpinBox* box) {
        bottom->addWidget(label);
        bottom->addWidget(box);
        bottom->addSpacing(4);
    };
    pair(spanishCaption, spanishRepeats);
    pair(caption("sLabel1", "汉语发音次数:", this), chineseRepeats);
    pair(caption("sLabel9", "朗读间隔时间:", this), pause);
    // The stretch pushes the three check boxes to the right end of the bottom row.
    bottom->addStretch(1);
    bottom->addWidget(speakChinese);
    bottom->addWidget(randomOrder);
    bottom->addWidget(mute);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(10, 6, 10, 6);
    rows->setSpacing(6);
    rows->addLayout(top);
    rows->addLayout(bottom);
}

void WordSettingsStrip::storeIn(Settings& settings, const QString& section,
                                std::function<bool()> quiet, std::function<void()> reload) {
    // The lambda returns whether it wrote, so the random-order handler can react only to a real
    // write. section and quiet are captured by copy, but settings is captured by reference and
    // must outlive the strip's connections.
    const auto store = [&settings, section, quiet](const char* key, int value) {
        if (quiet()) return false;
        settings.writeInteger(section, QLatin1String(key), value);
        return true;
    };
    const std::pair<QSpinBox*, const char*> spinners[] = {
        {spanishRepeats, "VqSpeakCiShu"}, {chineseRepeats, "ChiSpeakCiShu"}, {pause, "JGTime"}};
    for (const auto& [box, key] : spinners)
        connect(box, &QSpinBox::valueChanged, this, [store, key](int v) { store(key, v); });
    for (const auto& [box, key] : {std::pair{speakChinese, "SpeakChinese"}, {mute, "Mute"}})
        connect(box, &QCheckBox::toggled, this, [store, key](bool on) { store(key, on); });
    connect(randomOrder, &QCheckBox::toggled, this, [store, reload](bool on) {
        // reload() runs only after the value was written, so a toggle while quiet() returns true
        // neither stores anything nor reloads.
        if (store("RandomOrder", on)) reload();
    });
}
