/*
 * Builds the MP3 frame's widgets in five stacked parts: the lesson settings, the item display, the
 * option grid, the run row with gauge, clock and start button, and the save location. Every widget
 * the frame uses is reached through a public member pointer and, where named, by its object name.
 * The frame fills these widgets and connects their signals. Of the five parts, only the display
 * stretches in height, and on each resize its word and meaning lines are set to 35 % of its
 * height.
 */
#include "frames/export/VoiceOutPanels.h"

#include "widgets/Fonts.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Sets the object name and returns the same pointer with its own type, so a widget can be created
// and named in one expression.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* caption(const QString& text, const char* name, QWidget* parent) {
    return named(new QLabel(text, parent), name);
}

// The minimum of 1 means a repeat count or pause can never be zero. Callers pass the upper bound:
// 99 for the repeat counts and 5 for the pause.
QSpinBox* spinner(const char* name, int max, QWidget* parent) {
    auto* s = named(new QSpinBox(parent), name);
    s->setRange(1, max);
    s->setMinimumWidth(64);
    return s;
}

// Returns a named frame with a styled panel border; callers get it as a plain widget.
QWidget* panel(const char* name, QWidget* parent) {
    auto* w = named(new QFrame(parent), name);
    static_cast<QFrame*>(w)->setFrameShape(QFrame::StyledPanel);
    return w;
}

}  // namespace

// Each build sets the member pointers that the layout below adds. The run row has no member of its
// own, so buildRun returns it, and only the display gets a stretch factor.
VoiceOutPanels::VoiceOutPanels(QWidget* parent) : QWidget(parent) {
    buildSettings();
    buildDisplay();
    buildOptions();
    QWidget* run = buildRun();
    buildLocation();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(settingsPanel);
    layout->addWidget(displayPanel, 1);
    layout->addWidget(optionPanel);
    layout->addWidget(run);
    layout->addWidget(locationPanel);
}

void VoiceOutPanels::buildSettings() {
    settingsPanel = panel("sPanel1", this);
    lessonLabel = new QLabel(settingsPanel);  // named by the frame
    lessonLabel->setFont(chineseFont(15, true));
    lessonLabel->setStyleSheet(QStringLiteral("color: #1F4E9A;"));
    words = named(new QRadioButton(QStringLiteral("单词"), settingsPanel), "sRadioButton1");
    text = named(new QRadioButton(QStringLiteral("课文"), settingsPanel), "sRadioButton2");
    auto* row = new QHBoxLayout(settingsPanel);
    row->addWidget(caption(QStringLiteral("学习课程:"), "sLabel5", settingsPanel));
    row->addWidget(lessonLabel, 1);
    row->addWidget(caption(QStringLiteral("学习内容:"), "sLabel8", settingsPanel));
    row->addWidget(words);
    row->addWidget(text);
}

void VoiceOutPanels::buildDisplay() {
    displayPanel = panel("sPanel49", this);
    displayPanel->setMinimumHeight(150);
    wordLine = named(new QWidget(displayPanel), "sPanel50");
    chineseLine = named(new QWidget(displayPanel), "sPanel54");
    dispLabel = named(new QLabel(wordLine), "DispLabel");
    romanLabel = named(new QLabel(displayPanel), "RomanLabel");
    chineseLabel = named(new QLabel(chineseLine), "ChineseLabel");
    dispLabel->setFont(spanishFont(30, true));
    romanLabel->setFont(spanishFont(18));
    chineseLabel->setFont(chineseFont(22));
    for (QLabel* l : {dispLabel, romanLabel, chineseLabel}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
    }
    // The word and meaning labels sit inside their own line widgets, so resizeEvent can give those
    // lines fixed heights while romanLabel takes the leftover height with stretch 1.
    for (auto [line, label] : {std::pair{wordLine, dispLabel}, {chineseLine, chineseLabel}}) {
        auto* box = new QVBoxLayout(line);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(label);
    }
    auto* box = new QVBoxLayout(displayPanel);
    box->addWidget(wordLine);
    box->addWidget(romanLabel, 1);
    box->addWidget(chineseLine);
}

void VoiceOutPanels::buildOptions() {
    optionPanel = panel("sPanel43", this);
    QWidget* p = optionPanel;
    // The caption is left empty here, and StartFrame sets its text.
    spanishCaption = caption(QString(), "sLabel2", p);
    spanishRepeats = spinner("sSpinEdit1", 99, p);
    chineseRepeats = spinner("sSpinEdit2", 99, p);
    pause = spinner("sSpinEdit3", 5, p);
    speakChinese = named(new QCheckBox(QStringLiteral("汉语发音"), p), "sCheckBox1");
    randomOrder = named(new QCheckBox(QStringLiteral("随机顺序"), p), "sCheckBox2");
    writeLyrics = named(new QCheckBox(QStringLiteral("输出歌词"), p), "sCheckBox3");
    preciseStamps = named(new QCheckBox(QStringLiteral("精确时间"), p), "PreciseLrc");
    preciseStamps->setToolTip(QStringLiteral("歌词时间精确到百分之一秒（[分:秒.百分秒]）"));
    speed = named(new QSlider(Qt::Horizontal, p), "sTrackBar1");
    // The slider runs from -50 to 50; the frame copies its value into the shared tempo.
    speed->setRange(-50, 50);
    order = named(new QComboBox(p), "sComboBox1");
    format = named(new QComboBox(p), "sComboBox3");
    lyricEncoding = named(new QComboBox(p), "sComboBox2");
    parameters = named(new QComboBox(p), "sComboBox4");
    // Index 0 is the Unicode entry and index 1 the ANSI entry, matching the frame's mapping of
    // index 1 to CodePage850.
    lyricEncoding->addItems({QStringLiteral("Unicode格式编码"), QStringLiteral("ANSI格式编码")});

    // Controls use columns 0 to 8, and column 9 takes all spare width, so the grid stays packed to
    // the left.
    auto* grid = new QGridLayout(p);
    grid->setHorizontalSpacing(10);
    grid->addWidget(spanishCaption, 0, 0);
    grid->addWidget(spanishRepeats, 0, 1);
    grid->addWidget(caption(QStringLiteral("汉语发音次数:"), "sLabel1", p), 0, 2);
    grid->addWidget(chineseRepeats, 0, 3);
    grid->addWidget(caption(QStringLiteral("朗读间隔时间:"), "sLabel9", p), 0, 4);
    grid->addWidget(pause, 0, 5);
    grid->addWidget(speakChinese, 0, 6);
    grid->addWidget(randomOrder, 0, 7);
    grid->addWidget(writeLyrics, 0, 8);
    grid->addWidget(caption(QStringLiteral("发音顺序:"), "sLabel11", p), 1, 0);
    grid->addWidget(order, 1, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("朗读速度"), "sLabel3", p), 1, 4);
    grid->addWidget(speed, 1, 5, 1, 4);
    grid->addWidget(caption(QStringLiteral("输出格式:"), "sLabel6", p), 2, 0);
    grid->addWidget(format, 2, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("歌词编码:"), "sLabel12", p), 2, 4);
    grid->addWidget(lyricEncoding, 2, 5, 1, 2);
    grid->addWidget(preciseStamps, 2, 7, 1, 2);
    grid->addWidget(caption(QStringLiteral("音频参数:"), "sLabel14", p), 3, 0);
    grid->addWidget(parameters, 3, 1, 1, 3);
    grid->setColumnStretch(9, 1);
}

QWidget* VoiceOutPanels::buildRun() {
    auto* run = named(new QWidget(this), "sPanel44");
    gauge = named(new QProgressBar(run), "sGauge1");
    // The gauge shows a percentage of its range, which the frame sets to 0 up to the item count.
    gauge->setFormat(QStringLiteral("%p%"));
    startStop = named(new QPushButton(QStringLiteral("开 始"), run), "sSpeedButton1");
    startStop->setMinimumSize(110, 34);
    startStop->setFont(chineseFont(15, true));
    clock = named(new QLabel(QStringLiteral("00:00:00"), run), "sLabelFX2");
    clock->setFont(spanishFont(20, true));
    clock->setMinimumWidth(120);
    clock->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout(run);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(caption(QStringLiteral("转换进度:"), "sLabel15", run));
    row->addWidget(gauge, 1);
    row->addWidget(clock);
    row->addWidget(startStop);
    return run;
}

void VoiceOutPanels::buildLocation() {
    locationPanel = panel("sPanel5", this);
    outFile = named(new QLineEdit(locationPanel), "Edit_OutFile");
    // The path is read-only, so it changes only through the 设置 button and the frame's
    // setOutputFolder.
    outFile->setReadOnly(true);
    openFolder =
        named(new QPushButton(QStringLiteral("打开文件夹"), locationPanel), "sSpeedButton2");
    chooseFolder = named(new QPushButton(QStringLiteral("设置"), locationPanel), "sSpeedButton3");
    auto* row = new QHBoxLayout(locationPanel);
    row->addWidget(caption(QStringLiteral("保存位置:"), "sLabel4", locationPanel));
    row->addWidget(outFile, 1);
    row->addWidget(openFolder);
    row->addWidget(chooseFolder);
}

void VoiceOutPanels::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The word and the meaning lines each take 35 % of the display.
    const int line = int(std::lround(displayPanel->height() * 0.35));
    wordLine->setFixedHeight(line);
    chineseLine->setFixedHeight(line);
}
