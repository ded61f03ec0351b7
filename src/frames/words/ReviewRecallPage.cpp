#include "frames/words/ReviewRecallPage.h"

#include "frames/words/ModeButtons.h"
#include "frames/words/TWordFrame02.h"
#include "frames/words/WordLesson.h"
#include "shell/TMainForm.h"
#include "store/WorkingTable.h"
#include "widgets/Fonts.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString kAsk = QStringLiteral(" 提示:听发音回想单词，点击单词位置查看。");
const QString kJudge = QStringLiteral(" 听到的与所想的是否正确吗？");
const QString kStudy = QStringLiteral("  请大声朗读三遍，并认真记忆！");

// A hidden text the learner uncovers by clicking: an outlined box until it shows its text.
QLabel* revealLabel(const char* name, const QFont& font, const QString& tip, int minHeight,
                    QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setMinimumHeight(minHeight);
    l->setCursor(Qt::PointingHandCursor);
    l->setToolTip(tip);
    l->setStyleSheet(QStringLiteral("QLabel#%1 { border: 1px dashed #A9BCD0; background: #F7FAFD;"
                                    " border-radius: 4px; }")
                         .arg(QLatin1String(name)));
    return l;
}

QToolButton* tool(const char* name, const QString& text, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setMinimumSize(84, 34);
    return b;
}

QLabel* counter(const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(84);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

ReviewRecallPage::ReviewRecallPage(TWordFrame02& frame, QWidget* parent)
    : QWidget(parent), frame_(frame) {
    setObjectName(QStringLiteral("sTabSheet1"));
    word = revealLabel("HX_DispLabel", spanishFont(40, true), QStringLiteral("点击查看单词"), 90,
                       this);
    phonetic =
        revealLabel("HX_RomanLabel", spanishFont(22), QStringLiteral("点击查看音标"), 48, this);
    meaning =
        revealLabel("HX_ChineseLabel", chineseFont(26), QStringLiteral("点击查看词意"), 80, this);
    for (QLabel* l : {word, phonetic, meaning}) l->installEventFilter(this);

    auto* area = new QFrame(this);
    area->setObjectName(QStringLiteral("sPanel49"));
    area->setStyleSheet(
        QStringLiteral("QFrame#sPanel49 { background: white; border: 1px solid #B8C6D8; }"));
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(40, 16, 40, 16);
    areaLayout->setSpacing(14);
    areaLayout->addStretch(1);
    areaLayout->addWidget(word, 3);
    areaLayout->addWidget(phonetic, 1);
    areaLayout->addWidget(meaning, 3);
    areaLayout->addStretch(1);

    prompt = new QLabel(kAsk, this);
    prompt->setObjectName(QStringLiteral("sLabel7"));
    prompt->setFont(chineseFont(16, true));
    prompt->setStyleSheet(QStringLiteral("color: #1F5FA8;"));

    buttons = new QStackedWidget(this);
    buttons->setObjectName(QStringLiteral("sPageControl2"));
    auto* none = new QWidget(buttons);
    none->setObjectName(QStringLiteral("sTabSheet6"));
    auto* judge = new QWidget(buttons);
    judge->setObjectName(QStringLiteral("sTabSheet7"));
    auto* study = new QWidget(buttons);
    study->setObjectName(QStringLiteral("sTabSheet8"));
    right = tool("sSpeedButton8", QStringLiteral("正 确"), judge);
    wrong = tool("sSpeedButton9", QStringLiteral("错 误"), judge);
    next = tool("sSpeedButton10", QStringLiteral("下一个"), study);
    auto* judgeRow = new QHBoxLayout(judge);
    judgeRow->setContentsMargins(0, 0, 0, 0);
    judgeRow->addWidget(right);
    judgeRow->addWidget(wrong);
    auto* studyRow = new QHBoxLayout(study);
    studyRow->setContentsMargins(0, 0, 0, 0);
    studyRow->addStretch(1);
    studyRow->addWidget(next);
    for (QWidget* page : {none, judge, study}) buttons->addWidget(page);

    speak = tool("sSpeedButton11", QStringLiteral("发 音"), this);
    saveWord = tool("sSpeedButton5", QStringLiteral("存到用户词库"), this);
    done = counter("HX_JSLabel", QStringLiteral("完成:"), this);
    count = counter("HX_RecCount_Label", QStringLiteral("总共:"), this);

    connect(right, &QToolButton::clicked, this, &ReviewRecallPage::sSpeedButton8Click);
    connect(wrong, &QToolButton::clicked, this, &ReviewRecallPage::sSpeedButton9Click);
    connect(next, &QToolButton::clicked, this, &ReviewRecallPage::sSpeedButton10Click);
    connect(speak, &QToolButton::clicked, this, &ReviewRecallPage::sSpeedButton11Click);
    connect(saveWord, &QToolButton::clicked, this, [this] {
        if (TMainForm* main = TMainForm::instance()) main->popupUserWordMenu(saveWord);
    });

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->addWidget(done);
    bottom->addWidget(count);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    bottom->addWidget(speak);
    bottom->addWidget(saveWord);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(8);
    layout->addWidget(area, 1);
    layout->addWidget(prompt);
    layout->addLayout(bottom);
}

void ReviewRecallPage::enter() {
    prompt->setText(kAsk);
    buttons->setCurrentIndex(0);
}

void ReviewRecallPage::clear() {
    for (QLabel* l : {word, phonetic, meaning}) l->clear();
    wordShown_ = meaningShown_ = false;
    reveal_ = 0;
    done->setText(QStringLiteral("完成:"));
    count->setText(QStringLiteral("总共:"));
}

void ReviewRecallPage::setDone(int value) {
    done->setText(QStringLiteral("完成:%1").arg(value));
}

void ReviewRecallPage::showAfterLoad() {
    count->setText(QStringLiteral("总共:%1").arg(frame_.total()));
    showWord();
}

void ReviewRecallPage::showWord() {
    for (QLabel* l : {word, phonetic, meaning}) l->clear();
    wordShown_ = meaningShown_ = false;
    setDone(frame_.total() - frame_.table().recordCount());
    reveal_ = 0;
    enter();
    frame_.startSpeak();
}

void ReviewRecallPage::counted() {
    ++reveal_;
    if (reveal_ > 1) {
        buttons->setCurrentIndex(1);
        prompt->setText(kJudge);
    }
}

void ReviewRecallPage::wordClicked() {
    const WorkingTable& table = frame_.table();
    if (table.isEmpty()) return;
    word->setText(table.text("DanCi"));
    if (wordShown_) return;
    wordShown_ = true;
    counted();
}

void ReviewRecallPage::meaningClicked() {
    const WorkingTable& table = frame_.table();
    if (table.isEmpty()) return;
    meaning->setText(WordLesson::meaningText(table.value("CiXing"), table.value("CiYi")));
    if (meaningShown_) return;
    meaningShown_ = true;
    counted();
}

void ReviewRecallPage::phoneticClicked() {
    if (!frame_.table().isEmpty()) phonetic->setText(frame_.table().text("YinBiao"));
}

void ReviewRecallPage::sSpeedButton8Click() {
    WorkingTable& table = frame_.table();
    if (table.recordCount() < 2) {
        setDone(frame_.total());
        if (drillFinished(frame_.lessonName(),
                          QStringLiteral("在回想记忆中已经学习完，点击“确定”进入听选记忆功能学习，"
                                         "点击“取消”则重新开始回想记忆学习。"))) {
            frame_.modeButtonClick(TWordFrame02::Choose);
        } else {
            frame_.reload();
        }
        return;
    }
    table.removeCurrent();  // the next word shows and is spoken
    enter();
}

void ReviewRecallPage::sSpeedButton9Click() {
    prompt->setText(kStudy);
    buttons->setCurrentIndex(2);
    sSpeedButton11Click();
}

void ReviewRecallPage::sSpeedButton10Click() {
    enter();
    frame_.table().moveCurrentToBack();
}

void ReviewRecallPage::sSpeedButton11Click() {
    frame_.startSpeak();
}

bool ReviewRecallPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == word) wordClicked();
        if (watched == meaning) meaningClicked();
        if (watched == phonetic) phoneticClicked();
    }
    return QWidget::eventFilter(watched, event);
}
