#include "frames/words/TWordFrame02.h"

#include "audio/Player.h"
#include "core/Dialogs.h"
#include "core/Settings.h"
#include "frames/words/ModeButtons.h"
#include "frames/words/ReviewChoosePage.h"
#include "frames/words/ReviewDictationPage.h"
#include "frames/words/ReviewRecallPage.h"
#include "frames/words/WordLesson.h"
#include "frames/words/WordSettingsStrip.h"
#include "shell/BookDatabase.h"
#include "shell/ClipRoutine.h"
#include "shell/ShellState.h"
#include "shell/TAboutForm.h"
#include "shell/TMainForm.h"
#include "widgets/BalloonHint.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("WordReview");
const char* kModeCaptions[] = {"回想记忆", "听选记忆", "听写记忆"};

Settings& settings() {
    return *Settings::instance();
}

}  // namespace

TWordFrame02::TWordFrame02(QWidget* parent)
    : WordFrameBase(QStringLiteral("WordFrame02"), Shell::WordFrame02, kSection,
                    QStringLiteral("sCheckBox4"), parent) {
    buildControls();
    setupTimer(timer1_, "Timer1", 1);
    setupTimer(speakTimer_, "Speak_Timer", 200);
    connect(&timer1_, &QTimer::timeout, this, &TWordFrame02::Timer1Timer);
    connect(&speakTimer_, &QTimer::timeout, this, &TWordFrame02::Speak_TimerTimer);
    connect(&table_, &WorkingTable::afterScroll, this, &TWordFrame02::afterScroll);
    connectSettings();
}

TWordFrame02::~TWordFrame02() = default;

void TWordFrame02::buildControls() {
    strip_->chineseRepeats->setMinimum(0);  // shows ChiSpeakCiShu, 0 by default

    QStringList captions;
    for (const char* caption : kModeCaptions) captions << QString::fromUtf8(caption);
    modes_ = new ModeButtons(captions, this);
    connect(modes_, &ModeButtons::chosen, this, [this](int mode) { modeButtonClick(mode); });

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("sPageControl1"));
    recall_ = new ReviewRecallPage(*this, pages_);
    choose_ = new ReviewChoosePage(*this, pages_);
    dictation_ = new ReviewDictationPage(*this, pages_);
    pages_->addWidget(recall_);
    pages_->addWidget(choose_);
    pages_->addWidget(dictation_);
    auto* empty = new QWidget(pages_);
    empty->setObjectName(QStringLiteral("sTabSheet4"));
    pages_->addWidget(empty);
    pages_->setCurrentWidget(empty);

    layOut(modes_, pages_);
}

void TWordFrame02::connectSettings() {
    // Only the order and the reading speed act; the other controls of the strip show settings.
    connect(strip_->randomOrder, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_) return;
        settings().writeBool(kSection, "RandomOrder", on);
        reload();
    });
}

QTimer* TWordFrame02::timer(const QString& name) {
    for (QTimer* t : {&timer1_, &speakTimer_, &hintTimer_})
        if (t->objectName() == name) return t;
    if (name == dictation_->timer()->objectName()) return dictation_->timer();
    return choose_->timer(name);
}

// ---- start, modes, load --------------------------------------------------------------------

void TWordFrame02::StartFrame() {
    loading_ = true;
    strip_->spanishCaption->setText(QStringLiteral("西语发音次数:"));

    const LessonNames names = startLesson();
    strip_->spanishRepeats->setValue(settings().readInteger(kSection, "VqSpeakCiShu", 3));
    strip_->chineseRepeats->setValue(settings().readInteger(kSection, "ChiSpeakCiShu", 0));
    strip_->pause->setValue(settings().readInteger(kSection, "JGTime", 1));
    strip_->speakChinese->setChecked(false);
    strip_->speakChinese->setEnabled(false);
    strip_->randomOrder->setChecked(settings().readBool(kSection, "RandomOrder", true));
    // The box never silences this frame; showing it ticked by default would say otherwise.
    strip_->mute->setChecked(settings().readBool(kSection, "Mute", false));

    const int finish = settings().readInteger(kSection, "FinishProgress", 0);
    const int saved = settings().readInteger(kSection, "UnfinishedWZ", 1);
    if (finish == 1 && saved >= Recall && saved <= Dictation) {
        modeButtonClick(saved);
    } else if (finish == 2) {
        modeButtonClick(Recall);
        modes_->markAllFinished();
        TMainForm* main = TMainForm::instance();
        Dialogs::instance().message(
            {(main ? main->windowTitle() : QString()) + QStringLiteral("提示"),
             names.lesson + QStringLiteral(" 在单词复习中已学习完！可选择新内容进行学习。"),
             Dialogs::Icon::Warning, Dialogs::Ok, false});
    } else {
        modeButtonClick(Recall);
    }
    loading_ = false;
    armHint();
}

void TWordFrame02::stopPageTimers() {
    speakTimer_.stop();
    choose_->stopTimers();
    dictation_->stopTimers();
}

void TWordFrame02::modeButtonClick(int mode) {
    if (mode < Recall || mode > Dictation) return;
    stopPageTimers();
    recall_->clear();
    choose_->clear();
    dictation_->clear();
    choose_->meaningVariant->setChecked(true);
    mode_ = mode;
    pages_->setCurrentIndex(mode - 1);
    modes_->mark(mode_, kSection);
    strip_->positionLabel->setText(QString::fromUtf8(kModeCaptions[mode - 1]));
    timer1_.setInterval(200);
    timer1_.start();
    if (mode == Recall) {
        for (QWidget* w :
             {static_cast<QWidget*>(strip_->spanishRepeats),
              static_cast<QWidget*>(strip_->chineseRepeats), static_cast<QWidget*>(strip_->pause),
              static_cast<QWidget*>(strip_->speakChinese), static_cast<QWidget*>(strip_->mute)})
            w->setEnabled(false);
        recall_->enter();
        settings().writeInteger(kSection, "UnfinishedWZ", Recall);
        return;
    }
    for (QSpinBox* box : {strip_->spanishRepeats, strip_->chineseRepeats}) {
        box->setValue(1);
        box->setEnabled(false);
    }
    if (mode == Choose) choose_->layoutOptions();
    if (mode == Dictation) dictation_->enter();
}

void TWordFrame02::Timer1Timer() {
    timer1_.stop();
    stopPageTimers();
    loading_ = true;
    const bool random = strip_->randomOrder->isChecked();
    const WordProgress::Resume resume = progress_.check(mode_, table_);
    QList<int> order;
    bool fresh = !resume.resumed;
    if (resume.resumed) {
        total_ = resume.count;
        if (mode_ == Choose) {
            // The queue must name records of the restored table; anything else starts afresh.
            const auto queue = WordProgress::readQueue();
            const bool valid = queue && !queue->isEmpty() &&
                               std::all_of(queue->begin(), queue->end(),
                                           [this](int r) { return r <= table_.recordCount(); });
            if (valid) order = *queue;
            fresh = !valid;
        }
    }
    if (fresh) {
        total_ = WordLesson::load(table_, lessonName(), random, WordLesson::Variant::Review);
        order = WordLesson::studyOrder(total_, random);
    }
    if (mode_ == Recall) recall_->showAfterLoad();
    if (mode_ == Choose) choose_->showAfterLoad(order);
    if (mode_ == Dictation) dictation_->showAfterLoad();
    loading_ = false;
}

void TWordFrame02::afterScroll() {
    if (loading_) return;
    if (pages_->currentWidget() == recall_) recall_->showWord();
    if (pages_->currentWidget() == dictation_) dictation_->showWord();
}

// ---- speaking, hint, lesson setter, close ---------------------------------------------------

void TWordFrame02::startSpeak() {
    speakTimer_.start();
}

void TWordFrame02::reload() {
    timer1_.start();
}

void TWordFrame02::startHint(int ms) {
    hintTimer_.setInterval(ms);
    hintTimer_.start();
}

void TWordFrame02::Speak_TimerTimer() {
    speakTimer_.stop();
    speak();
}

void TWordFrame02::speak() {
    TAboutForm* hub = TAboutForm::instance();
    if (!hub || table_.isEmpty()) return;
    playClip(hub->SoundPlay(), table_.blob("Sound_Vq"), false, strip_->speed->value());
}

void TWordFrame02::lessonPicked(MenuKind) {
    stopPageTimers();
    reload();
}

void TWordFrame02::closeFrame() {
    stopPageTimers();
    timer1_.stop();
    const QList<int> queue = choose_->drill().queue();
    progress_.save(mode_, table_, mode_ == Choose ? &queue : nullptr);
    choose_->clear();  // releases the three lists
    table_.close();
}

QToolButton* TWordFrame02::modeButton(int mode) const {
    return modes_->button(mode);
}
