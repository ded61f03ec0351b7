#include "frames/words/ReviewDictationPage.h"

#include "core/Settings.h"
#include "frames/words/AnswerPictures.h"
#include "frames/words/ModeButtons.h"
#include "frames/words/PageLabels.h"
#include "frames/words/TWordFrame02.h"
#include "frames/words/WordLesson.h"
#include "shell/ClipRoutine.h"
#include "shell/TAboutForm.h"
#include "store/WorkingTable.h"
#include "widgets/Fonts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kSection = QStringLiteral("WordReview");
const char* kSubModeCaptions[] = {"音标词意", "纯 词 意", "纯 听 力"};

}  // namespace

ReviewDictationPage::ReviewDictationPage(TWordFrame02& frame, QWidget* parent)
    : QWidget(parent), frame_(frame) {
    setObjectName(QStringLiteral("sTabSheet3"));
    timer_.setObjectName(QStringLiteral("TXie_Timer"));
    timer_.setSingleShot(true);
    timer_.setInterval(2000);
    connect(&timer_, &QTimer::timeout, this, &ReviewDictationPage::TXie_TimerTimer);

    auto* top = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* r = subModes[i] = new QRadioButton(QString::fromUtf8(kSubModeCaptions[i]), this);
        r->setObjectName(QStringLiteral("TXie_sRadioButton%1").arg(i + 1));
        connect(r, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) subModeClicked(i + 1);
        });
        top->addWidget(r);
    }
    top->addStretch(1);

    word = wordLabel("TXie_DispLabel", spanishFont(40, true), this);
    phonetic = wordLabel("TXie_RomanLabel", spanishFont(22), this);
    meaning = wordLabel("TXie_ChineseLabel", chineseFont(26), this);
    word->setStyleSheet(QStringLiteral("color: #1F5FA8;"));
    // Hidden labels keep their place so the answer box does not jump when they show.
    for (QLabel* l : {word, phonetic, meaning}) {
        QSizePolicy policy = l->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        l->setSizePolicy(policy);
    }

    answer = answerBox(this, this);
    this->picture = pictureLabel("Image2", this);
    okPicture = pictureLabel("Image_OK", this);
    okPicture->setPixmap(answerPicture(true));
    okPicture->hide();
    noPicture = pictureLabel("Image_NO", this);
    noPicture->setPixmap(answerPicture(false));
    noPicture->hide();

    auto* area = new QFrame(this);
    area->setObjectName(QStringLiteral("sPanel82"));
    area->setStyleSheet(
        QStringLiteral("QFrame#sPanel82 { background: white; border: 1px solid #B8C6D8; }"));
    auto* answerRow = new QHBoxLayout;
    answerRow->addStretch(1);
    answerRow->addSpacing(52);  // keeps the box centred beside its picture
    answerRow->addWidget(answer, 4);
    answerRow->addWidget(this->picture);
    answerRow->addStretch(1);
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(30, 16, 30, 16);
    areaLayout->setSpacing(12);
    areaLayout->addStretch(1);
    areaLayout->addWidget(word);
    areaLayout->addWidget(phonetic);
    areaLayout->addWidget(meaning);
    areaLayout->addSpacing(12);
    areaLayout->addLayout(answerRow);
    areaLayout->addStretch(1);

    speak = new QToolButton(this);
    speak->setObjectName(QStringLiteral("sSpeedButton12"));
    speak->setText(QStringLiteral("发 音"));
    speak->setMinimumSize(84, 34);
    connect(speak, &QToolButton::clicked, this, &ReviewDictationPage::sSpeedButton12Click);
    done = wordLabel("TXie_JSLabel", font(), this);
    count = wordLabel("TXie_RecCount_Label", font(), this);
    for (QLabel* l : {done, count}) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(84);
    }
    done->setText(QStringLiteral("完成:"));
    count->setText(QStringLiteral("总共:"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(done);
    bottom->addWidget(count);
    bottom->addStretch(1);
    bottom->addWidget(okPicture);
    bottom->addWidget(noPicture);
    bottom->addWidget(speak);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addWidget(area, 1);
    layout->addLayout(bottom);
}

int ReviewDictationPage::subMode() const {
    for (int i = 0; i < 3; ++i)
        if (subModes[i]->isChecked()) return i + 1;
    return PhoneticAndMeaning;
}

void ReviewDictationPage::enter() {
    subModes[0]->setEnabled(false);
    const int stored = Settings::instance()->readInteger(kSection, "TXie_Learn_Mode", 1);
    subModes[std::clamp(stored, 1, 3) - 1]->setChecked(true);
    applySubMode();
}

void ReviewDictationPage::subModeClicked(int mode) {
    applySubMode();
    Settings::instance()->writeInteger(kSection, "TXie_Learn_Mode", mode);
    if (frame_.mode() == TWordFrame02::Dictation) answer->setFocus();
}

void ReviewDictationPage::applySubMode() {
    const int mode = subMode();
    word->hide();
    phonetic->setVisible(mode == PhoneticAndMeaning);
    meaning->setVisible(mode != ListeningOnly);
}

void ReviewDictationPage::clear() {
    for (QLabel* l : {word, phonetic, meaning, picture}) l->clear();
    answer->clear();
    done->setText(QStringLiteral("完成:"));
    count->setText(QStringLiteral("总共:"));
}

void ReviewDictationPage::setDone(int value) {
    done->setText(QStringLiteral("完成:%1").arg(value));
}

void ReviewDictationPage::fillLabels() {
    const WorkingTable& table = frame_.table();
    if (table.isEmpty()) return;
    word->setText(table.text("DanCi"));
    phonetic->setText(table.text("YinBiao"));
    meaning->setText(WordLesson::meaningText(table.value("CiXing"), table.value("CiYi")));
}

void ReviewDictationPage::showAfterLoad() {
    count->setText(QStringLiteral("总共:%1").arg(frame_.total()));
    showWord();
}

void ReviewDictationPage::showWord() {
    for (QLabel* l : {word, phonetic, meaning, picture}) l->clear();
    answer->clear();
    applySubMode();
    fillLabels();
    setDone(frame_.total() - frame_.table().recordCount());
    sSpeedButton12Click();
}

void ReviewDictationPage::judge() {
    WorkingTable& table = frame_.table();
    if (table.isEmpty()) return;
    const bool right = answer->text().trimmed() == table.text("DanCi");
    verdict_ = right ? 1 : 0;
    picture->setPixmap(answerPicture(right));
    if (TAboutForm* hub = TAboutForm::instance())
        playAnswerSound(hub->SoundPlay(), right, QStringLiteral("System"));
    for (QLabel* l : {word, phonetic, meaning}) l->show();
    if (table.recordCount() < 2) {
        setDone(frame_.total());
        if (drillFinished(frame_.lessonName(),
                          QStringLiteral("在听写记忆中已经学习完，点击“确定”选择新的课程进行学习，"
                                         "点击“取消”则重新开始逐词记忆学习。"))) {
            frame_.startHint(500);
        } else {
            frame_.reload();
        }
        return;
    }
    timer_.setInterval(right ? 1500 : 3500);
    timer_.start();
}

void ReviewDictationPage::TXie_TimerTimer() {
    timer_.stop();
    if (verdict_ == 0) {
        frame_.table().moveCurrentToBack();
    } else {
        frame_.table().removeCurrent();
    }
}

void ReviewDictationPage::sSpeedButton12Click() {
    frame_.startSpeak();
    answer->setFocus();
}

bool ReviewDictationPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == answer && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            judge();
            return true;  // swallowed
        }
    }
    return QWidget::eventFilter(watched, event);
}
