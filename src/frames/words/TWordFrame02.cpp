/*
 * Runs the word-review frame: three drill pages (recall, listen-and-choose, dictation) sit in
 * pages_, with an empty placeholder page shown until a mode is picked. A mode click stops the page
 * timers, clears all three drills, records the mode and starts timer1_. Timer1Timer stops timer1_
 * on its first tick, then either resumes saved progress or loads the lesson afresh, and hands the
 * result to the current mode's drill. While StartFrame and Timer1Timer run, loading_ is set, so
 * the random-order toggle and afterScroll ignore the changes that loading makes. Closing saves the
 * mode's progress, with the choose queue only in Choose mode, before the table closes.
 */
#include "frames/words/TWordFrame02.h"

#include "components/ClipRoutine.h"
#include "components/ModeButtons.h"
#include "components/ShellHost.h"
#include "components/ShellState.h"
#include "components/StudyOrder.h"
#include "components/WordLesson.h"
#include "components/WordSettingsStrip.h"
#include "core/Settings.h"
#include "frames/words/ChooseDrill.h"
#include "frames/words/DictationDrill.h"
#include "frames/words/RecallDrill.h"
#include "frames/words/ReviewChoosePage.h"
#include "frames/words/ReviewDictationPage.h"
#include "frames/words/ReviewRecallPage.h"

#include <algorithm>

namespace {

// The settings section that every value of this frame is read from and written to; the base class
// receives it too.
const QString kSection = QStringLiteral("WordReview");
// Indexed by mode - 1, so the order must follow the Mode enum: Recall = 1, Choose = 2, Dictation =
// 3.
const char* kModeCaptions[] = {"回想记忆", "听选记忆", "听写记忆"};

}  // namespace

// Timer1Timer is connected only here, so each later modeButtonClick just restarts timer1_.
TWordFrame02::TWordFrame02(FrameContext& context, QWidget* parent)
    : WordFrameBase(context, QStringLiteral("WordFrame02"), Shell::WordFrame02, kSection,
                    QStringLiteral("sCheckBox4"), WordProgress::Frame::Review, 200, parent) {
    buildControls();
    connect(&timer1_, &QTimer::timeout, this, &TWordFrame02::Timer1Timer);
    connectSettings();
}

TWordFrame02::~TWordFrame02() = default;

void TWordFrame02::buildControls() {
    // A minimum above 0 would clamp the value of 0 that StartFrame sets from settings.
    strip_->chineseRepeats->setMinimum(0);  // shows ChiSpeakCiShu, 0 by default

    recallPage_ = new ReviewRecallPage(pages_);
    choosePage_ = new ReviewChoosePage(pages_);
    dictationPage_ = new ReviewDictationPage(pages_);
    recall_ = new RecallDrill(*this, *recallPage_, Choose);
    choose_ = new ChooseDrill(*this, *choosePage_);
    dictation_ = new DictationDrill(*this, *dictationPage_);
    // Opens the host's user-word menu, passing the save button itself.
    connect(recallPage_->saveWord, &QToolButton::clicked, this,
            [this] { context_.host.popupUserWordMenu(recallPage_->saveWord); });
    // Pages are added in Mode order, so pages_->setCurrentIndex(mode - 1) selects the right one;
    // the empty page comes fourth.
    addPage(recallPage_);
    addPage(choosePage_);
    addPage(dictationPage_);
    auto* empty = new QWidget(pages_);
    empty->setObjectName(QStringLiteral("sTabSheet4"));
    addPage(empty);
    pages_->setCurrentWidget(empty);

    QStringList captions;
    // Builds the mode captions from UTF-8 in the same order as kModeCaptions.
    for (const char* caption : kModeCaptions) captions << QString::fromUtf8(caption);
    layOut(captions);
}

void TWordFrame02::connectSettings() {
    // Only the order and the reading speed act; the other controls of the strip show settings.
    connect(strip_->randomOrder, &QCheckBox::toggled, this, [this](bool on) {
        // StartFrame calls setChecked while loading_ is set; without this guard, that call would
        // write the value back and reload.
        if (loading_) return;
        settings().writeBool(kSection, "RandomOrder", on);
        reload();
    });
}

// Looks up the frame's own timers first, then the dictation drill's single timer by object name;
// any other name is passed to the choose drill.
QTimer* TWordFrame02::timer(const QString& name) {
    if (QTimer* t = ownTimer(name)) return t;
    if (name == dictation_->timer()->objectName()) return dictation_->timer();
    return choose_->timer(name);
}

// ---- start, modes, load --------------------------------------------------------------------

void TWordFrame02::StartFrame() {
    // Keeps the random-order toggle handler from writing and reloading while the controls are
    // filled.
    loading_ = true;
    strip_->spanishCaption->setText(QStringLiteral("西语发音次数:"));

    const LessonNames names = startLesson();
    // Defaults apply when a key is missing: 3 Spanish repeats, 0 Chinese repeats and a pause of 1.
    strip_->spanishRepeats->setValue(settings().readInteger(kSection, "VqSpeakCiShu", 3));
    strip_->chineseRepeats->setValue(settings().readInteger(kSection, "ChiSpeakCiShu", 0));
    strip_->pause->setValue(settings().readInteger(kSection, "JGTime", 1));
    strip_->speakChinese->setChecked(false);
    strip_->speakChinese->setEnabled(false);
    strip_->randomOrder->setChecked(settings().readBool(kSection, "RandomOrder", true));
    // The box never silences this frame; showing it ticked by default would say otherwise.
    strip_->mute->setChecked(settings().readBool(kSection, "Mute", false));

    openSavedMode(Dictation, QStringLiteral("单词复习"), names.lesson);
    loading_ = false;
    // armHint runs only after loading_ is cleared again.
    armHint();
}

void TWordFrame02::stopPageTimers() {
    speakTimer_.stop();
    choose_->stopTimers();
    dictation_->stopTimers();
}

// Rejects anything outside 1..3. For example, mode 2 shows page index 1 and the caption "听选记忆".
void TWordFrame02::modeButtonClick(int mode) {
    if (mode < Recall || mode > Dictation) return;
    stopPageTimers();
    // All three drills are cleared because the previously active mode is not tracked here.
    recall_->clear();
    choose_->clear();
    dictation_->clear();
    // meaningVariant is checked again on every mode change, whichever mode is chosen.
    choosePage_->meaningVariant->setChecked(true);
    mode_ = mode;
    pages_->setCurrentIndex(mode - 1);
    modes_->mark(mode_, settings(), kSection);
    setPositionCaption(QString::fromUtf8(kModeCaptions[mode - 1]));
    // The load waits 200 ms; Timer1Timer stops the timer on its first tick, so the load runs once
    // per click.
    timer1_.setInterval(200);
    timer1_.start();
    // Recall disables the repeat, pause, speak-Chinese and mute controls, then stores itself as
    // UnfinishedWZ. It returns before the repeat counts are forced to 1.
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
    // In Choose and Dictation, both repeat counts are set to 1 and locked. Only the spin boxes
    // change; nothing is written to settings here.
    for (QSpinBox* box : {strip_->spanishRepeats, strip_->chineseRepeats}) {
        box->setValue(1);
        box->setEnabled(false);
    }
    if (mode == Choose) choosePage_->layoutOptions();
    if (mode == Dictation) dictation_->enter();
}

void TWordFrame02::Timer1Timer() {
    timer1_.stop();
    showLessonDocs();
    stopPageTimers();
    // Set so afterScroll ignores the table moves that the load causes.
    loading_ = true;
    const bool random = strip_->randomOrder->isChecked();
    // When progress is resumed, total_ comes from the saved count rather than from a new load.
    const WordProgress::Resume resume = progress_.check(mode_, table_);
    QList<int> order;
    bool fresh = !resume.resumed;
    if (resume.resumed) {
        total_ = resume.count;
        if (mode_ == Choose) {
            // The queue must name records of the restored table; anything else starts afresh.
            const auto queue = WordProgress::readQueue();
            // Example: with 20 records, the queue {3, 21} fails because 21 is out of range, so the
            // lesson is loaded fresh.
            const bool valid = queue && !queue->isEmpty() &&
                               std::all_of(queue->begin(), queue->end(),
                                           [this](int r) { return r <= table_.recordCount(); });
            if (valid) order = *queue;
            // A resume in Recall or Dictation leaves fresh false and order empty; only the choose
            // drill takes an order.
            fresh = !valid;
        }
    }
    if (fresh) {
        // A fresh load returns the record count, and studyOrder builds the order from that count
        // and the random flag.
        total_ = WordLesson::load(table_, lessonName(), random, WordLesson::Variant::Review,
                                  StoreKeys::FieldKeys::from(settings()));
        order = studyOrder(total_, random);
    }
    if (mode_ == Recall) recall_->showAfterLoad();
    if (mode_ == Choose) choose_->showAfterLoad(order);
    if (mode_ == Dictation) dictation_->showAfterLoad();
    loading_ = false;
}

// Only the recall and dictation pages follow table moves; the choose page does not refresh here.
void TWordFrame02::afterScroll() {
    if (loading_) return;
    if (isShowing(recallPage_)) recall_->showWord();
    if (isShowing(dictationPage_)) dictation_->showWord();
}

// ---- speaking, lesson setter, close ---------------------------------------------------------

void TWordFrame02::speakNow() {
    // With no records, no clip is played.
    if (table_.isEmpty()) return;
    context_.clips.play(table_.blob("Sound_Vq"), false, strip_->speed->value());
}

void TWordFrame02::moveWordToBack() {
    table_.moveCurrentToBack();  // the next word shows and is spoken
}

void TWordFrame02::lessonPicked(MenuKind) {
    // Page timers stop before the reload, so none of them ticks against the table being replaced.
    stopPageTimers();
    reload();
}

void TWordFrame02::closeFrame() {
    stopPageTimers();
    timer1_.stop();
    // The queue is copied before choose_->clear() empties it, and is passed to save only in Choose
    // mode.
    const QList<int> queue = choose_->drill().queue();
    // Progress is saved before the table closes, because save reads table_.
    progress_.save(mode_, table_, mode_ == Choose ? &queue : nullptr);
    choose_->clear();  // releases the three lists
    table_.close();
}

QToolButton* TWordFrame02::modeButton(int mode) const {
    return modes_->button(mode);
}
