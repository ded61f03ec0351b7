/*
 * Base of the two word frames. The constructor builds the settings strip, its lesson hint, the
 * page stack and two named single-shot timers, and ties the speed slider to the shared tempo and
 * Config.ini. A derived frame calls layOut before anything that uses the mode or grammar buttons,
 * then calls startLesson and openSavedMode when a lesson starts. Drills reach the frame through
 * the DrillHost methods.
 */
#include "frames/words/WordFrameBase.h"

#include "components/BookDatabase.h"
#include "components/LessonGrammarButton.h"
#include "components/LessonHint.h"
#include "components/ModeButtons.h"
#include "components/ShellHost.h"
#include "components/ShellState.h"
#include "components/WordSettingsStrip.h"
#include "core/Dialogs.h"
#include "core/Settings.h"

// hint_ is built from strip_->lessonLabel. This works because strip_ is declared, and so
// initialised, before hint_.
WordFrameBase::WordFrameBase(FrameContext& context, const QString& name, int module,
                             QString section, const QString& muteName, WordProgress::Frame progress,
                             int speakDelay, QWidget* parent)
    : StudyFrame(context, name, module, parent),
      section_(std::move(section)),
      strip_(new WordSettingsStrip(muteName, this)),
      hint_(new LessonHint(this, strip_->lessonLabel)),
      pages_(new QStackedWidget(this)),
      progress_(progress, context.settings, context.dialogs),
      speakDelay_(speakDelay) {
    setLessonLabel(strip_->lessonLabel, MenuKind::Word);
    // The lambda calls the virtual each time the hint asks, so a derived frame's override is the
    // one used.
    hint_->setSuppressed([this] { return hintSuppressed(); });
    pages_->setObjectName(QStringLiteral("sPageControl1"));
    // reload() starts Timer1. At 1 ms and single shot, its timeout comes once, after the current
    // event returns.
    setupTimer(timer1_, "Timer1", 1);
    setupTimer(speakTimer_, "Speak_Timer", speakDelay);
    // Each speakSoon restarts this timer, so several calls within the delay end in one speakNow.
    connect(&speakTimer_, &QTimer::timeout, this, [this] {
        speakTimer_.stop();
        speakNow();
    });
    connect(&table_, &WorkingTable::afterScroll, this, &WordFrameBase::afterScroll);
    // While loading_ is set, slider changes are neither stored as the shared tempo nor written to
    // VqTTSSpeed_A.
    connect(strip_->speed, &QSlider::valueChanged, this, [this](int value) {
        if (loading_) return;
        context_.state.setCurrentTempo(value);
        settings().writeInteger("SystemSet", "VqTTSSpeed_A", value);
    });
}

FrameTraits WordFrameBase::traits() {
    FrameTraits t;
    t.wordMenu = true;
    t.userWordMenu = true;
    t.databases = {QStringLiteral("Word_Data")};
    return t;
}

void WordFrameBase::setupTimer(QTimer& timer, const char* name, int ms) {
    timer.setObjectName(QLatin1String(name));
    timer.setSingleShot(true);
    timer.setInterval(ms);
}

BalloonHint* WordFrameBase::balloon() const {
    return hint_->balloon();
}

std::optional<LessonSlot> WordFrameBase::lessonSlot(MenuKind kind) const {
    if (kind != MenuKind::Word) return std::nullopt;
    return LessonSlot{section_, QString()};
}

LessonNames WordFrameBase::startLesson() {
    const LessonNames names =
        readLessonNames(settings(), {section_, QString()}, defaultWordLesson());
    setLessonNames(MenuKind::Word, names);
    openBookDatabase(context_.dialogs, MenuKind::Word, names.book);
    strip_->speed->setRange(-50, 50);
    strip_->speed->setValue(context_.state.currentTempo());
    strip_->lessonLabel->setText(names.lesson);
    return names;
}

// Example: FinishProgress 1 and UnfinishedWZ 3 with 4 modes opens mode 3, but UnfinishedWZ 5 opens
// mode 1. FinishProgress 2 opens mode 1, marks every mode finished and warns. Anything else opens
// mode 1 quietly.
void WordFrameBase::openSavedMode(int modes, const QString& where, const QString& lesson) {
    const int finish = settings().readInteger(section_, "FinishProgress", 0);
    const int saved = settings().readInteger(section_, "UnfinishedWZ", 1);
    if (finish == 1 && saved >= 1 && saved <= modes) {
        modeButtonClick(saved);
        return;
    }
    modeButtonClick(1);
    if (finish != 2) return;
    modes_->markAllFinished();
    context_.dialogs.message({context_.host.mainTitle() + QStringLiteral("提示"),
                              lesson + QStringLiteral(" 在") + where +
                                  QStringLiteral("中已学习完！可选择新内容进行学习。"),
                              Dialogs::Icon::Warning, Dialogs::Ok, false});
}

void WordFrameBase::lessonLabelClicked() {
    hint_->hide();
}

void WordFrameBase::armHint() {
    hint_->arm(context_.state.hintCounter());
}

void WordFrameBase::startHint(int ms) {
    hint_->start(ms);
}

void WordFrameBase::Timer_HintTimer() {
    hint_->Timer_HintTimer();
}

void WordFrameBase::speakSoon() {
    // The interval is set again on each call because ownTimer hands this timer out by name.
    speakTimer_.setInterval(speakDelay_);
    speakTimer_.start();
}

void WordFrameBase::setPositionCaption(const QString& caption) {
    strip_->positionLabel->setText(caption);
}

// Searches timer1_, speakTimer_ and the hint's timer; a name that matches none gives nullptr.
QTimer* WordFrameBase::ownTimer(const QString& name) {
    for (QTimer* t : {&timer1_, &speakTimer_, hint_->timer()})
        if (t->objectName() == name) return t;
    return nullptr;
}

void WordFrameBase::resizeEvent(QResizeEvent* event) {
    StudyFrame::resizeEvent(event);
    hint_->hide();
}

void WordFrameBase::layOut(const QStringList& modeCaptions) {
    // modes_ and grammar_ stay null until this runs, and openSavedMode and showLessonDocs
    // dereference them.
    modes_ = new ModeButtons(modeCaptions, this);
    connect(modes_, &ModeButtons::chosen, this, [this](int mode) { modeButtonClick(mode); });
    grammar_ = new LessonGrammarButton(context_.host, modes_);
    modes_->addBelow(grammar_);
    layOutWithModes(modes_, strip_, pages_);
}

void WordFrameBase::showLessonDocs() {
    grammar_->showLesson(MenuKind::Word, lessonName());
}
