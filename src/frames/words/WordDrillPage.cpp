/*
 * Lays out what the drill pages share. The sub-mode row sits on top, then a white area with the
 * word, phonetic and meaning labels and a slot for subclasses. The bottom row holds the counters
 * and the speak button. The checked radio button decides which labels show, through applySubMode.
 * refill clears the labels, applies the sub-mode and then fills them, so text from the previous
 * record never lingers. resizeEvent keeps the word and meaning panels at 35% of the area's height.
 */
#include "frames/words/WordDrillPage.h"

#include "components/PageLabels.h"
#include "components/WordLesson.h"
#include "store/WorkingTable.h"
#include "widgets/Fonts.h"

#include <QSignalBlocker>

namespace {

// Captions in SubMode order, so caption i belongs to mode i + 1.
const QStringList kSubModeCaptions = {QStringLiteral("单词认知"), QStringLiteral("词义认知"),
                                      QStringLiteral("听力认知")};

// Wraps a label in a named panel with no margins, so resizeEvent can set the panel's height
// without touching the label.
QWidget* panelAround(const char* name, QLabel* label, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    return panel;
}

}  // namespace

WordDrillPage::WordDrillPage(const Names& names, QWidget* parent) : QWidget(parent) {
    setObjectName(QLatin1String(names.page));
    const QString prefix = QLatin1String(names.prefix);

    // A checked radio button first updates label visibility, then reports the mode.
    QHBoxLayout* top = subModeRow(kSubModeCaptions, prefix, subModes, this, [this](int mode) {
        applySubMode();
        emit subModeChosen(mode);
    });

    word = wordLabel(prefix + QStringLiteral("_DispLabel"), spanishFont(40, true), this);
    word->setStyleSheet(QStringLiteral("color: #1F5FA8;"));
    phonetic = wordLabel(prefix + QStringLiteral("_RomanLabel"), spanishFont(22), this);
    meaning = wordLabel(prefix + QStringLiteral("_ChineseLabel"), chineseFont(24), this);
    for (QLabel* l : {word, phonetic, meaning}) keepPlaceWhenHidden(l);

    area_ = whiteArea(QLatin1String(names.area), this);
    // An explicit minimum keeps the panels' heights (set from the area's) from pinning the area.
    area_->setMinimumHeight(160);
    wordPanel_ = panelAround(names.wordPanel, word, area_);
    meaningPanel_ = panelAround(names.meaningPanel, meaning, area_);
    auto* area = new QVBoxLayout(area_);
    area->setContentsMargins(20, 8, 20, 8);
    area->setSpacing(4);
    area->addWidget(wordPanel_);
    area->addWidget(phonetic);
    area->addWidget(meaningPanel_);
    // Subclasses add widgets here, under the labels; the stretch that follows keeps everything at
    // the top.
    areaLayout_ = new QVBoxLayout;
    area->addLayout(areaLayout_);
    area->addStretch(1);

    speak = pageButton(QLatin1String(names.speak), QStringLiteral("发 音"), this);
    done = counterLabel(prefix + QStringLiteral("_JSLabel"), QStringLiteral("完成:"), this);
    count = counterLabel(prefix + QStringLiteral("_RecCount_Label"), QStringLiteral("总共:"), this);
    bottom_ = new QHBoxLayout;
    bottom_->addWidget(done);
    bottom_->addWidget(count);
    bottom_->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(bottom_, 1);
    bottom->addWidget(speak);

    pageLayout_ = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addWidget(area_, 1);
    layout->addLayout(pageLayout_);
    layout->addLayout(bottom);
}

int WordDrillPage::subMode() const {
    return checkedSubMode(subModes);
}

void WordDrillPage::checkSubMode(int mode) {
    // Out-of-range values such as 0 or 4 become WordShown, which is 1.
    if (mode < WordShown || mode > ListeningOnly) mode = WordShown;
    // setChecked on an already checked button emits no toggle, so the mode is applied and reported
    // directly.
    if (subModes[mode - 1]->isChecked()) {
        applySubMode();
        emit subModeChosen(mode);
    } else {
        subModes[mode - 1]->setChecked(true);  // the toggle applies and reports it
    }
}

// WordShown shows only the word, MeaningShown shows the phonetic and meaning, and ListeningOnly
// hides all three labels.
void WordDrillPage::applySubMode() {
    const int mode = subMode();
    word->setVisible(mode == WordShown);
    phonetic->setVisible(mode == MeaningShown);
    meaning->setVisible(mode == MeaningShown);
}

void WordDrillPage::showAll() {
    for (QLabel* l : {word, phonetic, meaning}) l->show();
}

void WordDrillPage::clearLabels() {
    for (QLabel* l : {word, phonetic, meaning}) l->clear();
}

void WordDrillPage::refill(const WorkingTable& table) {
    clearLabels();
    applySubMode();
    fillLabels(table);
}

void WordDrillPage::fillLabels(const WorkingTable& table) {
    // An empty table leaves the labels cleared. A null DanCi or YinBiao leaves that label blank,
    // while the meaning is always set.
    if (table.isEmpty()) return;
    if (!table.value("DanCi").isNull()) word->setText(table.text("DanCi"));
    if (!table.value("YinBiao").isNull()) phonetic->setText(table.text("YinBiao"));
    meaning->setText(WordLesson::meaningText(table.value("CiXing"), table.value("CiYi")));
}

void WordDrillPage::setDone(int value) {
    // For example, 6 gives "完成:6".
    done->setText(QStringLiteral("完成:%1").arg(value));
}

void WordDrillPage::setTotal(int value) {
    count->setText(QStringLiteral("总共:%1").arg(value));
}

// Brings back the bare captions with no number.
void WordDrillPage::resetCounters() {
    done->setText(QStringLiteral("完成:"));
    count->setText(QStringLiteral("总共:"));
}

void WordDrillPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // For example, an area 200 px high gives panels with a minimum height of 70 px.
    const int h = qRound(area_->height() * 0.35);
    wordPanel_->setMinimumHeight(h);
    meaningPanel_->setMinimumHeight(h);
}
