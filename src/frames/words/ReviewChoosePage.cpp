#include "frames/words/ReviewChoosePage.h"

#include "core/Dialogs.h"
#include "frames/words/AnswerPictures.h"
#include "frames/words/TWordFrame02.h"
#include "frames/words/WordLesson.h"
#include "shell/ClipRoutine.h"
#include "shell/TAboutForm.h"
#include "store/WorkingTable.h"
#include "widgets/Fonts.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const char* kLetters[] = {"A", "B", "C", "D"};

void setTimer(QTimer& t, const char* name, int ms) {
    t.setObjectName(QLatin1String(name));
    t.setSingleShot(true);
    t.setInterval(ms);
}

QLabel* named(QLabel* label, const QString& name) {
    label->setObjectName(name);
    return label;
}

}  // namespace

ReviewChoosePage::ReviewChoosePage(TWordFrame02& frame, QWidget* parent)
    : QWidget(parent), frame_(frame) {
    setObjectName(QStringLiteral("sTabSheet2"));
    setTimer(timerABCD_, "Timer_ABCD", 1);
    setTimer(timer2_, "Timer2", 1);
    setTimer(timer3_, "Timer3", 500);
    setTimer(timer4_, "Timer4", 1000);
    connect(&timerABCD_, &QTimer::timeout, this, &ReviewChoosePage::Timer_ABCDTimer);
    connect(&timer2_, &QTimer::timeout, this, &ReviewChoosePage::Timer2Timer);
    connect(&timer3_, &QTimer::timeout, this, &ReviewChoosePage::Timer3Timer);
    connect(&timer4_, &QTimer::timeout, this, &ReviewChoosePage::Timer4Timer);

    meaningVariant = new QRadioButton(QStringLiteral("选择词意"), this);
    meaningVariant->setObjectName(QStringLiteral("sRadioButton1"));
    meaningVariant->setChecked(true);
    wordVariant = new QRadioButton(QStringLiteral("选择单词"), this);
    wordVariant->setObjectName(QStringLiteral("sRadioButton2"));
    showPrompt = new QCheckBox(QStringLiteral("提示内容"), this);
    showPrompt->setObjectName(QStringLiteral("sCheckBox3"));
    showPrompt->setChecked(true);
    connect(meaningVariant, &QRadioButton::toggled, this, [this](bool on) {
        if (on) variantClicked(1);
    });
    connect(wordVariant, &QRadioButton::toggled, this, [this](bool on) {
        if (on) variantClicked(2);
    });
    connect(showPrompt, &QCheckBox::toggled, this, &ReviewChoosePage::hintToggled);
    auto* top = new QHBoxLayout;
    top->addWidget(meaningVariant);
    top->addWidget(wordVariant);
    top->addSpacing(24);
    top->addWidget(showPrompt);
    top->addStretch(1);

    auto* board = new QFrame(this);
    board->setObjectName(QStringLiteral("sPanel23"));
    board->setStyleSheet(
        QStringLiteral("QFrame#sPanel23 { background: white; border: 1px solid #B8C6D8; }"));
    board->installEventFilter(this);
    board_ = board;

    rows_[0] = new QWidget(board);
    rows_[0]->setObjectName(QStringLiteral("sPanel_TS"));
    promptCaption = named(new QLabel(QStringLiteral("单词:"), rows_[0]), "sPanel_DispTS");
    promptCaption->setFont(chineseFont(16, true));
    promptCaption->setFixedWidth(64);
    promptCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    prompt = named(new QLabel(rows_[0]), "sLabel_TS");
    prompt->setWordWrap(true);
    prompt->setStyleSheet(QStringLiteral("color: #1F5FA8;"));
    auto* promptRow = new QHBoxLayout(rows_[0]);
    promptRow->setContentsMargins(16, 2, 16, 2);
    promptRow->addWidget(promptCaption);
    promptRow->addWidget(prompt, 1);

    for (int i = 0; i < ListenChoose::kOptions; ++i) {
        const QString letter = QLatin1String(kLetters[i]);
        QWidget* row = rows_[i + 1] = new QWidget(board);
        row->setObjectName("sPanel_" + letter);
        auto* b = optionButtons[i] = new QToolButton(row);
        b->setObjectName("sSpeedButton_" + letter);
        b->setText(letter + ".");
        b->setFixedSize(52, 36);
        QFont f = b->font();
        f.setBold(true);
        f.setPixelSize(16);
        b->setFont(f);
        connect(b, &QToolButton::clicked, this, [this, i] { optionClick(i); });
        optionTexts[i] = named(new QLabel(row), "sLabel_" + letter);
        optionTexts[i]->setWordWrap(true);
        pictures[i] = named(new QLabel(row), "Image_" + letter);
        pictures[i]->setFixedSize(40, 40);
        pictures[i]->hide();
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(16, 0, 16, 0);
        line->setSpacing(12);
        line->addWidget(b, 0, Qt::AlignVCenter);
        line->addWidget(optionTexts[i], 1);
        line->addWidget(pictures[i], 0, Qt::AlignVCenter);
    }

    bottom_ = new QWidget(board);
    bottom_->setObjectName(QStringLiteral("sPanel_Bottom"));
    bottom_->setFixedHeight(46);
    speak = new QToolButton(bottom_);
    speak->setObjectName(QStringLiteral("sSpeedButton4"));
    speak->setText(QStringLiteral("发 音"));
    speak->setMinimumSize(84, 34);
    connect(speak, &QToolButton::clicked, this, &ReviewChoosePage::sSpeedButton4Click);
    done = named(new QLabel(QStringLiteral("完成:"), bottom_), "TXuan_JSLabel");
    count = named(new QLabel(QStringLiteral("总共:"), bottom_), "TXuan_RecCount_Label");
    rightCount = named(new QLabel(QStringLiteral("0"), bottom_), "sLabel_JS_ZQ");
    wrongCount = named(new QLabel(QStringLiteral("0"), bottom_), "sLabel_JS_CW");
    for (QLabel* l : {done, count}) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(84);
        l->setAlignment(Qt::AlignCenter);
    }
    rightCount->setStyleSheet(QStringLiteral("color: #2E8B3E; font-weight: bold;"));
    wrongCount->setStyleSheet(QStringLiteral("color: #C0392B; font-weight: bold;"));
    auto* counters = new QHBoxLayout(bottom_);
    counters->setContentsMargins(16, 4, 16, 6);
    counters->addWidget(done);
    counters->addWidget(count);
    counters->addSpacing(16);
    counters->addWidget(named(new QLabel(QStringLiteral("正确："), bottom_), "sLabel4"));
    counters->addWidget(rightCount);
    counters->addSpacing(12);
    counters->addWidget(named(new QLabel(QStringLiteral("错误："), bottom_), "sLabel6"));
    counters->addWidget(wrongCount);
    counters->addStretch(1);
    counters->addWidget(speak);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(board, 1);
    applyVariantFonts();
}

QTimer* ReviewChoosePage::timer(const QString& name) {
    for (QTimer* t : {&timerABCD_, &timer2_, &timer3_, &timer4_})
        if (t->objectName() == name) return t;
    return nullptr;
}

void ReviewChoosePage::stopTimers() {
    for (QTimer* t : {&timerABCD_, &timer2_, &timer3_, &timer4_}) t->stop();
}

void ReviewChoosePage::layoutOptions() {
    const int width = board_->width();
    const int bottomHeight = bottom_->height();
    const int h = qRound((board_->height() - bottomHeight) / 5.0);
    for (int i = 0; i <= ListenChoose::kOptions; ++i) rows_[i]->setGeometry(0, i * h, width, h);
    bottom_->setGeometry(0, board_->height() - bottomHeight, width, bottomHeight);
}

bool ReviewChoosePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == board_ && event->type() == QEvent::Resize) layoutOptions();
    return QWidget::eventFilter(watched, event);
}

void ReviewChoosePage::applyVariantFonts() {
    const bool meaning = choosingMeaning();
    prompt->setFont(meaning ? spanishFont(30, true) : chineseFont(24, true));
    for (QLabel* l : optionTexts) l->setFont(meaning ? chineseFont(20) : spanishFont(22));
}

void ReviewChoosePage::clearQuestion() {
    prompt->clear();
    for (QLabel* l : optionTexts) l->clear();
}

void ReviewChoosePage::clearPictures() {
    for (QLabel* p : pictures) {
        p->hide();
        p->clear();
    }
}

void ReviewChoosePage::showPicture(int option, bool right) {
    pictures[option]->setPixmap(answerPicture(right));
    pictures[option]->show();
}

void ReviewChoosePage::clear() {
    clearQuestion();
    clearPictures();
    drill_ = ListenChoose();
    done->setText(QStringLiteral("完成:"));
    count->setText(QStringLiteral("总共:"));
    rightCount->setText(QStringLiteral("0"));
    wrongCount->setText(QStringLiteral("0"));
}

void ReviewChoosePage::showAfterLoad(const QList<int>& order) {
    clearQuestion();
    clearPictures();
    drill_.start(order);
    rightCount->setText(QStringLiteral("0"));
    wrongCount->setText(QStringLiteral("0"));
    done->setText(QStringLiteral("完成:%1").arg(drill_.done()));
    count->setText(QStringLiteral("总共:%1").arg(drill_.total()));
    promptCaption->setText(choosingMeaning() ? QStringLiteral("单词:") : QStringLiteral("词意:"));
    applyVariantFonts();
    prompt->setVisible(showPrompt->isChecked());
    timerABCD_.start();
}

QString ReviewChoosePage::optionText(int recNo) const {
    const WorkingTable& table = frame_.table();
    if (!choosingMeaning()) return table.valueAt(recNo, "DanCi").toString();
    return WordLesson::meaningText(table.valueAt(recNo, "CiXing"), table.valueAt(recNo, "CiYi"),
                                   false);
}

void ReviewChoosePage::Timer_ABCDTimer() {
    timerABCD_.stop();
    if (!drill_.enoughWords()) {
        // Three wrong options cannot be drawn: say so where the question would be.
        promptCaption->setText(QStringLiteral("提示:"));
        prompt->setFont(chineseFont(18, true));
        prompt->setText(
            QStringLiteral("「%1」只有 %2 个单词，听选记忆至少需要 4 个单词。"
                           "请点击上方的课程名称选择其他课程，或使用回想记忆、听写记忆。")
                .arg(frame_.lessonName())
                .arg(drill_.total()));
        prompt->show();
        return;
    }
    const auto question = drill_.next();
    if (!question) return;
    WorkingTable& table = frame_.table();
    table.moveTo(question->asked);
    prompt->setText(choosingMeaning() ? table.text("DanCi")
                                      : WordLesson::meaningText(table.value("CiXing"),
                                                                table.value("CiYi"), false));
    prompt->setVisible(showPrompt->isChecked());
    for (int i = 0; i < ListenChoose::kOptions; ++i)
        optionTexts[i]->setText(optionText(question->options[static_cast<size_t>(i)]));
    sSpeedButton4Click();
}

void ReviewChoosePage::optionClick(int option) {
    if (!drill_.isOpen()) return;
    clearPictures();
    const bool right = drill_.answer(option).value_or(false);
    showPicture(option, right);
    if (right) {
        rightCount->setText(QString::number(drill_.rightCount()));
    } else {
        wrongCount->setText(QString::number(drill_.wrongCount()));
    }
    if (TAboutForm* hub = TAboutForm::instance())
        playAnswerSound(hub->SoundPlay(), right, QStringLiteral("System"));
    done->setText(QStringLiteral("完成:%1").arg(drill_.done()));
    if (drill_.finished()) {
        clearPictures();
        timer4_.start();
    } else {
        timer2_.setInterval(right ? 1500 : 2500);
        timer2_.start();
    }
    timer3_.start();
}

void ReviewChoosePage::Timer3Timer() {
    timer3_.stop();
    if (drill_.question()) showPicture(drill_.question()->right, true);
}

void ReviewChoosePage::Timer2Timer() {
    timer2_.stop();
    clearQuestion();
    clearPictures();
    timerABCD_.start();
}

void ReviewChoosePage::Timer4Timer() {
    timer4_.stop();
    const QString lesson = frame_.lessonLabel() ? frame_.lessonLabel()->text() : QString();
    const QString text =
        choosingMeaning()
            ? QStringLiteral(" 在听选练习中已学习完，可以继续选择新的内容进行听选练习。")
            : QStringLiteral(" 在听写练习中已学习完，可以继续选择新的内容进行听选练习。");
    Dialogs::instance().message({QStringLiteral("提示"), "「" + lesson + "」" + text,
                                 Dialogs::Icon::Information, Dialogs::Ok, false});
    frame_.reload();
}

void ReviewChoosePage::variantClicked(int variant) {
    stopTimers();
    clear();
    promptCaption->setText(variant == 1 ? QStringLiteral("单词:") : QStringLiteral("词意:"));
    applyVariantFonts();
    frame_.reload();
}

void ReviewChoosePage::hintToggled(bool on) {
    // The notice for a lesson too small for this mode stays visible.
    prompt->setVisible(on || !drill_.enoughWords());
}

void ReviewChoosePage::sSpeedButton4Click() {
    frame_.startSpeak();
}
