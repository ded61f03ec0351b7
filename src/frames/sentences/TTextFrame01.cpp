/*
 * Runs the sentence reading frame. A stacked widget holds the browse page, the practice page and
 * an unused third page, and the two mode buttons switch between the first two. Each lesson load
 * goes through the single-shot Timer1: it rebuilds the TextTemp working table and the
 * alternatives, then hands the result to the drill in practice mode or to the browse control
 * otherwise. Scrolls of the working table refresh whichever page shows, except while loading_ or
 * requeue_ is set. The frame is also the drill's host and forwards its requests for speech,
 * reload, requeue and mode switches.
 */
#include "frames/sentences/TTextFrame01.h"

#include "components/BookDatabase.h"
#include "components/BrowseControl.h"
#include "components/ClipRoutine.h"
#include "components/LessonGrammarButton.h"
#include "components/LessonHint.h"
#include "components/ModeButtons.h"
#include "components/ShellState.h"
#include "components/WordSettingsStrip.h"
#include "core/Settings.h"
#include "frames/sentences/SentenceBrowsePage.h"
#include "frames/sentences/SentenceDrill.h"
#include "frames/sentences/SentenceLesson.h"
#include "frames/sentences/SentencePracticePage.h"
#include "store/StoreKeys.h"
#include "store/WorkingTableModel.h"
#include "widgets/Fonts.h"

namespace {

const QString kSection = QStringLiteral("Sentence");
// What the spinners show where the section has none; the cycle reads the same, so the learner
// hears what he sees (a Chinese count below 1 would repeat the clip without end).
constexpr RepeatCycle::Counts kCounts{3, 1, 1};

// Every frame timer is single-shot and named, so timer(name) can find it by object name.
void setupTimer(QTimer& timer, const char* name, int ms) {
    timer.setObjectName(QLatin1String(name));
    timer.setSingleShot(true);
    timer.setInterval(ms);
}

}  // namespace

TTextFrame01::TTextFrame01(FrameContext& context, QWidget* parent)
    : StudyFrame(context, QStringLiteral("TextFrame01"), Shell::TextFrame01, parent),
      strip_(new WordSettingsStrip(QStringLiteral("sCheckBox3"), this)),
      hint_(new LessonHint(this, strip_->lessonLabel)),
      pages_(new QStackedWidget(this)) {
    setLessonLabel(strip_->lessonLabel, MenuKind::Sentence);
    // The lesson hint is held back while the browse control's full-screen window shows.
    hint_->setSuppressed([this] { return browsing_->fullScreenShowing(); });
    pages_->setObjectName(QStringLiteral("sPageControl1"));
    setupTimer(timer1_, "Timer1", 200);
    setupTimer(speakTimer_, "Speak_Timer", 100);
    connect(&timer1_, &QTimer::timeout, this, &TTextFrame01::Timer1Timer);
    // Each start of Speak_Timer plays the current row's Spanish clip once.
    connect(&speakTimer_, &QTimer::timeout, this, [this] {
        speakTimer_.stop();
        speak(0);
    });
    connect(&table_, &WorkingTable::afterScroll, this, &TTextFrame01::afterScroll);
    buildControls();
    connectSettings();
}

TTextFrame01::~TTextFrame01() = default;

FrameTraits TTextFrame01::traits() {
    FrameTraits t;
    t.sentenceMenu = true;
    t.databases = {QStringLiteral("Sentence_Data")};
    return t;
}

std::optional<LessonSlot> TTextFrame01::lessonSlot(MenuKind kind) const {
    if (kind != MenuKind::Sentence) return std::nullopt;
    return LessonSlot{kSection, QString()};
}

void TTextFrame01::buildControls() {
    browse_ = new SentenceBrowsePage(pages_);
    practice_ = new SentencePracticePage(pages_);
    // The drill keeps a reference to alternatives_, which each load refills in place. The hash
    // must therefore outlive the drill and must never be swapped for another object.
    drill_ = new SentenceDrill(*this, *practice_, alternatives_);
    pages_->addWidget(browse_);
    pages_->addWidget(practice_);
    auto* unused = new QWidget(pages_);
    unused->setObjectName(QStringLiteral("sTabSheet3"));
    pages_->addWidget(unused);

    model_ = new WorkingTableModel(&table_, {{"JuZi", "句子"}, {"JuYi", "中文"}}, this);
    browse_->grid->setModel(model_);
    browse_->grid->setFont(spanishFont(14));
    browse_->fitColumns();
    // The browse control gets the frame's speech routine and a test that page 0, the browse page,
    // is current.
    browsing_ = new BrowseControl(context_, table_, *browse_, *strip_, speakTimer_,
                                  {kSection, kCounts, [this](int v) { return speak(v); },
                                   [this] { return pages_->currentIndex() == 0; }},
                                  this);

    modes_ = new ModeButtons({QStringLiteral("浏览句子"), QStringLiteral("输入练习")}, this);
    connect(modes_, &ModeButtons::chosen, this, [this](int mode) { modeButtonClick(mode); });
    grammar_ = new LessonGrammarButton(context_.host, modes_);
    modes_->addBelow(grammar_);
    layOutWithModes(modes_, strip_, pages_);
}

void TTextFrame01::connectSettings() {
    // storeIn is given the loading flag and a callback that restarts Timer1, so a changed setting
    // can lead to a fresh load.
    strip_->storeIn(
        settings(), kSection, [this] { return loading_; }, [this] { timer1_.start(); });
    connect(strip_->speed, &QSlider::valueChanged, this, [this](int value) {
        // While loading_ is set, for example when StartFrame sets the slider from the shared
        // state, the tempo is neither written back to the state nor stored.
        if (loading_) return;
        context_.state.setCurrentTempo(value);
        settings().writeInteger("SystemSet", "VqTTSSpeed_A", value);
    });
}

// Searches the frame's own timers, the hint's, the drill's two and the three cycle timers by
// object name. Returns null when none matches.
QTimer* TTextFrame01::timer(const QString& name) {
    for (QTimer* t :
         {&timer1_, &speakTimer_, hint_->timer(), drill_->timer(), drill_->revealTimer()})
        if (t->objectName() == name) return t;
    for (int n = 1; n <= 3; ++n)
        if (cycle().timer(n)->objectName() == name) return cycle().timer(n);
    return nullptr;
}

// ---- start, modes, load --------------------------------------------------------------------

void TTextFrame01::StartFrame() {
    // loading_ stays set for the whole start, so setting the controls from stored values does not
    // store them again.
    loading_ = true;
    pages_->setCurrentIndex(0);
    strip_->spanishCaption->setText(QStringLiteral("西语发音次数:"));
    strip_->positionLabel->setText(QStringLiteral("朗读句子"));
    context_.state.setPlaybackHandler(module(), [this] { cycle().playbackDone(); });

    const LessonNames names =
        readLessonNames(settings(), {kSection, QString()}, defaultSentenceLesson());
    setLessonNames(MenuKind::Sentence, names);
    strip_->lessonLabel->setText(names.lesson);
    openBookDatabase(context_.dialogs, MenuKind::Sentence, names.book);

    // The slider value is passed unchanged to the clip player as the speed in speak.
    strip_->speed->setRange(-50, 50);
    strip_->speed->setValue(context_.state.currentTempo());
    showCounts();
    strip_->randomOrder->setChecked(settings().readBool(kSection, "RandomOrder", true));
    practice_->sentence->setFont(spanishFont(26));
    practice_->meaning->setFont(chineseFont(24));

    // Entering browse mode starts Timer1, so the first lesson load runs 200 ms after the frame has
    // started.
    modeButtonClick(Browse);
    loading_ = false;
    hint_->arm(context_.state.hintCounter());
}

// The three counts as stored, without storing them again.
void TTextFrame01::showCounts() {
    // The caller's flag is saved and restored, so a call from inside StartFrame does not clear
    // loading_ early.
    const bool was = loading_;
    loading_ = true;
    strip_->spanishRepeats->setValue(
        settings().readInteger(kSection, "VqSpeakCiShu", kCounts.spanish));
    strip_->chineseRepeats->setValue(
        settings().readInteger(kSection, "ChiSpeakCiShu", kCounts.chinese));
    strip_->pause->setValue(settings().readInteger(kSection, "JGTime", kCounts.pause));
    loading_ = was;
    for (QSpinBox* box : {strip_->spanishRepeats, strip_->chineseRepeats, strip_->pause})
        box->setEnabled(true);
}

// Practice reads each sentence once in Spanish, aloud: the two boxes show so, greyed, without
// storing it, so that browsing reads as the learner left it.
void TTextFrame01::showVoiceBoxes(int mode) {
    const bool was = loading_;
    loading_ = true;
    const bool browse = mode == Browse;
    strip_->speakChinese->setChecked(browse && settings().readBool(kSection, "SpeakChinese", true));
    strip_->mute->setChecked(browse && settings().readBool(kSection, "Mute", false));
    loading_ = was;
    strip_->speakChinese->setEnabled(browse);
    strip_->mute->setEnabled(browse);
}

void TTextFrame01::clearDisplays() {
    for (QLabel* l : {browse_->text, browse_->meaning, browse_->position}) l->clear();
    drill_->stop();  // no pending verdict may act on the next load
    practice_->clearAll();
    practice_->done->setText(QStringLiteral("完成:"));
}

void TTextFrame01::modeButtonClick(int mode) {
    if (mode != Browse && mode != Practice) return;
    // If auto-play is on while the browse page shows, sBitBtn3Click is called before the page is
    // left.
    if (pages_->currentIndex() == 0 && context_.state.autoPlay()) sBitBtn3Click();
    clearDisplays();
    speakTimer_.stop();
    mode_ = mode;
    // Mode 1 shows page 0 (browse) and mode 2 shows page 1 (practice).
    pages_->setCurrentIndex(mode - 1);
    showCounts();
    showVoiceBoxes(mode);
    strip_->randomOrder->setEnabled(true);
    modes_->mark(mode_, settings(), kSection);
    if (mode == Practice) drill_->enter();
    // The interval is reset to 200 ms, and the restarted timer triggers a fresh load for the new
    // mode.
    timer1_.setInterval(200);
    timer1_.start();
}

void TTextFrame01::Timer1Timer() {
    timer1_.stop();
    grammar_->showLesson(MenuKind::Sentence, lessonName());
    loading_ = true;
    // The drill is stopped before the table is rebuilt, so nothing pending from the old lesson can
    // act on the new rows.
    drill_->stop();
    total_ = SentenceLesson::load(table_, lessonName(), strip_->randomOrder->isChecked(),
                                  StoreKeys::FieldKeys::from(settings()), &alternatives_);
    if (mode_ == Practice) {
        drill_->showAfterLoad();
    } else {
        showItem();
        browsing_->showAtLoad();
    }
    loading_ = false;
}

// ---- browse --------------------------------------------------------------------------------

void TTextFrame01::showItem() {
    browsing_->showItem(table_.text("JuZi"), table_.text("JuYi"));
}

void TTextFrame01::afterScroll() {
    // requeue_ silences the scroll caused by moving a row to the back. loading_ silences the
    // scrolls of a load, because Timer1Timer shows the result itself.
    if (loading_ || requeue_) return;
    if (pages_->currentIndex() == 0) {
        showItem();
        browsing_->showOnMove();
    } else if (pages_->currentIndex() == 1) {
        drill_->showOnMove();
    }
}

bool TTextFrame01::speak(int voice) {
    // An empty table has no clip to play, so nothing starts and false is returned.
    if (table_.isEmpty()) return false;
    // Voice 0 plays the Sound_Vq blob, and any other value plays Sound_Chi.
    return context_.clips.play(table_.blob(voice == 0 ? "Sound_Vq" : "Sound_Chi"),
                               strip_->mute->isChecked(), strip_->speed->value());
}

// ---- practice host -------------------------------------------------------------------------

void TTextFrame01::moveWordToBack() {
    // The flag covers only the move itself, so the following table_.first() does reach afterScroll
    // and lets the drill show the first sentence.
    requeue_ = true;
    table_.moveCurrentToBack();
    requeue_ = false;
    table_.first();
}

bool TTextFrame01::isShowing(const QWidget* page) const {
    return pages_->currentWidget() == page;
}

void TTextFrame01::setPositionCaption(const QString& caption) {
    strip_->positionLabel->setText(caption);
}

// ---- hint, lesson setter, close ------------------------------------------------------------

void TTextFrame01::startHint(int ms) {
    hint_->start(ms);
}

void TTextFrame01::Timer_HintTimer() {
    hint_->Timer_HintTimer();
}

void TTextFrame01::lessonLabelClicked() {
    hint_->hide();
}

void TTextFrame01::resizeEvent(QResizeEvent* event) {
    StudyFrame::resizeEvent(event);
    hint_->hide();
}

void TTextFrame01::lessonPicked(MenuKind) {
    // A new lesson first stops the browse cycle, then reloads through Timer1.
    browsing_->stopForNewLesson();
    timer1_.start();
}

void TTextFrame01::closeFrame() {
    // Auto-play is stopped through sBitBtn3Click only when it runs on the browse page. The drill
    // is then stopped, auto-play is switched off in the shared state and the working table is
    // closed.
    if (pages_->currentIndex() == 0 && context_.state.autoPlay()) sBitBtn3Click();
    drill_->stop();
    context_.state.setAutoPlay(false);
    table_.close();
}
