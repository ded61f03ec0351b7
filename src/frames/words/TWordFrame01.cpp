/*
 * Runs the word learning frame's four modes on one working table: browse with the reading cycle,
 * follow-read with recording, and the word-by-word and spelling drills. A mode button clears every
 * display, stops the drills, switches the page and starts timer1_. When timer1_ fires, it loads
 * the lesson or resumes saved progress, then hands the first display to the mode. Table moves
 * reach afterScroll, which routes them to the current page unless a load or requeue is under way.
 * closeFrame stops the drills and saves progress before it closes the table.
 */
#include "frames/words/TWordFrame01.h"

#include "components/BrowseControl.h"
#include "components/ClipRoutine.h"
#include "components/LessonHint.h"
#include "components/ModeButtons.h"
#include "components/RecordingPanel.h"
#include "components/ShellHost.h"
#include "components/ShellState.h"
#include "components/WordLesson.h"
#include "components/WordSettingsStrip.h"
#include "core/Settings.h"
#include "frames/words/SpellingDrill.h"
#include "frames/words/SpellingPage.h"
#include "frames/words/WordBrowsePage.h"
#include "frames/words/WordByWordDrill.h"
#include "frames/words/WordByWordPage.h"
#include "frames/words/WordFollowPage.h"
#include "store/WorkingTableModel.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("WordSteno");
// The captions are in mode order, so caption index 0 is Browse (mode 1).
const char* kModeCaptions[] = {"浏览记忆", "跟读记忆", "逐词记忆", "拼写记忆"};
// Browse shows these counts where the section has none; the cycle reads the same ones.
constexpr RepeatCycle::Counts kBrowseDefaults{3, 0, 1};

}  // namespace

TWordFrame01::TWordFrame01(FrameContext& context, QWidget* parent)
    : WordFrameBase(context, QStringLiteral("WordFrame01"), Shell::WordFrame01, kSection,
                    QStringLiteral("sCheckBox3"), WordProgress::Frame::Learning, 10, parent) {
    buildControls();
    connect(&timer1_, &QTimer::timeout, this, &TWordFrame01::Timer1Timer);
    connectSettings();
}

TWordFrame01::~TWordFrame01() = default;

void TWordFrame01::buildControls() {
    browse_ = new WordBrowsePage(pages_);
    follow_ = new WordFollowPage(pages_);
    wordByWordPage_ = new WordByWordPage(pages_);
    spellingPage_ = new SpellingPage(pages_);
    wordByWord_ = new WordByWordDrill(*this, *wordByWordPage_, Spelling);
    spelling_ = new SpellingDrill(*this, *spellingPage_);
    // The pages are added in mode order, so the page index is always the mode minus one.
    // modeButtonClick, afterScroll and mainWindowKey rely on this.
    for (QWidget* page :
         {static_cast<QWidget*>(browse_), static_cast<QWidget*>(follow_),
          static_cast<QWidget*>(wordByWordPage_), static_cast<QWidget*>(spellingPage_)})
        addPage(page);
    // A fifth page, holding no controls; modeButtonClick only selects indexes 0 to 3, so it never
    // shows it.
    auto* unused = new QWidget(pages_);
    unused->setObjectName(QStringLiteral("sTabSheet5"));
    addPage(unused);

    model_ = new WorkingTableModel(&table_,
                                   {{"DanCi", "单词"}, {"CiXing", "词性"}, {"CiYi", "词意"}}, this);
    browse_->grid->setModel(model_);
    browse_->fitColumns();
    // The browse control reads its counts from kSection, falling back to kBrowseDefaults, speaks
    // through speak(), and treats browse as active only while page 0 shows.
    browsing_ = new BrowseControl(context_, table_, *browse_, *strip_, speakTimer_,
                                  {kSection, kBrowseDefaults, [this](int v) { return speak(v); },
                                   [this] { return pages_->currentIndex() == 0; }},
                                  this);
    connect(browse_->saveWord, &QPushButton::clicked, this,
            [this] { context_.host.popupUserWordMenu(browse_->saveWord); });
    panel_ = new RecordingPanel(RecordingPanel::Form::VoiceRepeat, context_.recorder,
                                context_.player, context_.dialogs, follow_->recordingArea);
    panel_->setButtonNames(QStringLiteral("sSpeedButton13"), QStringLiteral("sSpeedButton14"));
    panel_->setArrangement(RecordingPanel::Arrangement::Wide);
    follow_->recordingArea->layout()->addWidget(panel_);
    connect(follow_->prior, &QToolButton::clicked, this, &TWordFrame01::sSpeedButton15Click);
    connect(follow_->next, &QToolButton::clicked, this, &TWordFrame01::sSpeedButton16Click);
    connect(follow_->markButton, &QToolButton::clicked, this, &TWordFrame01::sSpeedButton17Click);
    connect(follow_->speak, &QToolButton::clicked, this, &TWordFrame01::sSpeedButton18Click);

    QStringList captions;
    for (const char* caption : kModeCaptions) captions << QString::fromUtf8(caption);
    layOut(captions);
}

void TWordFrame01::connectSettings() {
    // The first callback reports loading_, which showBrowseDefaults and StartFrame rely on to keep
    // values set by code from being stored. The second restarts timer1_, which leads to a fresh
    // Timer1Timer load.
    strip_->storeIn(
        settings(), kSection, [this] { return loading_; }, [this] { timer1_.start(); });
}

// Timers are looked up by object name in a fixed order: the frame's own first, then the cycle's
// three, then the two drill timers. The result is nullptr when none matches.
QTimer* TWordFrame01::timer(const QString& name) {
    if (QTimer* t = ownTimer(name)) return t;
    for (int n = 1; n <= 3; ++n)
        if (cycle().timer(n)->objectName() == name) return cycle().timer(n);
    for (QTimer* t : {wordByWord_->timer(), spelling_->timer()})
        if (t->objectName() == name) return t;
    return nullptr;
}

// ---- start, modes, load --------------------------------------------------------------------

void TWordFrame01::StartFrame() {
    loading_ = true;
    strip_->spanishCaption->setText(QStringLiteral("西语发音次数:"));
    panel_->start();
    context_.state.setPlaybackHandler(module(), [this] { cycle().playbackDone(); });

    const LessonNames names = startLesson();
    // The defaults 1, 1 and 2 apply only here. Switching to browse later shows kBrowseDefaults (3,
    // 0, 1) for any key not stored.
    strip_->spanishRepeats->setValue(settings().readInteger(kSection, "VqSpeakCiShu", 1));
    strip_->chineseRepeats->setValue(settings().readInteger(kSection, "ChiSpeakCiShu", 1));
    strip_->pause->setValue(settings().readInteger(kSection, "JGTime", 2));
    strip_->speakChinese->setEnabled(true);
    strip_->speakChinese->setChecked(settings().readBool(kSection, "SpeakChinese", true));
    strip_->randomOrder->setChecked(settings().readBool(kSection, "RandomOrder", true));
    // Sound is on unless the learner turned it off: a first run that reads silently seems broken.
    strip_->mute->setChecked(settings().readBool(kSection, "Mute", false));

    // loading_ stays set until the saved mode is opened, so the strip values written above are not
    // stored back. The hint is armed only after that.
    openSavedMode(Spelling, QStringLiteral("智能记忆"), names.lesson);
    loading_ = false;
    armHint();
}

void TWordFrame01::clearDisplays() {
    for (QLabel* l :
         {browse_->text, browse_->meaning, browse_->position, follow_->previousWord, follow_->word,
          follow_->phonetic, follow_->meaning, follow_->nextWord, follow_->position})
        l->clear();
    follow_->mark->hide();
    // The drills: no countdown or pending verdict may act on the next mode's load.
    wordByWord_->stop();
    spelling_->stop();
    for (WordDrillPage* page : {static_cast<WordDrillPage*>(wordByWordPage_),
                                static_cast<WordDrillPage*>(spellingPage_)}) {
        page->clearLabels();
        page->resetCounters();
    }
    // The word-by-word page goes back to its asking buttons, so the next load starts at the
    // question and not at a verdict.
    wordByWordPage_->prompt->clear();
    wordByWordPage_->showButtons(WordByWordPage::Asking);
    spellingPage_->clearAnswer();
}

void TWordFrame01::modeButtonClick(int mode) {
    // Values outside 1 to 4 are ignored, which keeps the page index mode - 1 within the four mode
    // pages.
    if (mode < Browse || mode > Spelling) return;
    // Leaving browse while auto-play is on calls sBitBtn3Click before anything is cleared or
    // switched.
    if (pages_->currentIndex() == 0 && context_.state.autoPlay()) sBitBtn3Click();
    clearDisplays();
    speakTimer_.stop();
    mode_ = mode;
    pages_->setCurrentIndex(mode - 1);
    // The load does not run inline: it runs 200 ms later in Timer1Timer, after the page switch.
    timer1_.setInterval(200);
    timer1_.start();
    modes_->mark(mode_, settings(), kSection);
    if (mode == Browse) {
        showBrowseDefaults();
        for (QWidget* w :
             {static_cast<QWidget*>(strip_->spanishRepeats),
              static_cast<QWidget*>(strip_->chineseRepeats), static_cast<QWidget*>(strip_->pause),
              static_cast<QWidget*>(strip_->randomOrder), static_cast<QWidget*>(strip_->mute)})
            w->setEnabled(true);
        strip_->positionLabel->setText(QStringLiteral("浏览记忆"));
        settings().writeInteger(kSection, "UnfinishedWZ", 1);
        return;
    }
    // The other modes read one repeat each, with Chinese and muting off (stored as such).
    for (QSpinBox* box : {strip_->spanishRepeats, strip_->chineseRepeats, strip_->pause}) {
        box->setValue(1);
        box->setEnabled(false);
    }
    strip_->speakChinese->setChecked(false);
    strip_->speakChinese->setEnabled(false);
    strip_->mute->setChecked(false);
    strip_->mute->setEnabled(false);
    strip_->randomOrder->setEnabled(true);
    // Only the two drills keep a sub-mode, read on entry; browse and follow-read have none.
    if (mode == WordByWord) wordByWord_->enter();
    if (mode == Spelling) spelling_->enter();
}

void TWordFrame01::showBrowseDefaults() {
    // The previous flag is put back rather than cleared, so a call made during a load leaves
    // loading_ set.
    const bool was = loading_;
    loading_ = true;  // showing the browse defaults does not store them
    strip_->spanishRepeats->setValue(
        settings().readInteger(kSection, "VqSpeakCiShu", kBrowseDefaults.spanish));
    strip_->chineseRepeats->setValue(
        settings().readInteger(kSection, "ChiSpeakCiShu", kBrowseDefaults.chinese));
    strip_->pause->setValue(settings().readInteger(kSection, "JGTime", kBrowseDefaults.pause));
    loading_ = was;
}

void TWordFrame01::Timer1Timer() {
    // The timer is used as a single shot: it stops on its first timeout, so one mode switch or
    // lesson pick gives one load.
    timer1_.stop();
    showLessonDocs();
    loading_ = true;
    // Both drills stop before the table changes, so no pending countdown acts on the newly loaded
    // words.
    wordByWord_->stop();
    spelling_->stop();
    // Browse never resumes; for any other mode, progress_ is asked whether it holds a saved queue
    // for this table.
    const WordProgress::Resume resume =
        mode_ == Browse ? WordProgress::Resume{} : progress_.check(mode_, table_);
    if (resume.resumed) {
        total_ = resume.count;  // the words left count as the whole set
        if (mode_ == FollowRead) followLoad(resume.recordWZ);
        if (mode_ == WordByWord) wordByWord_->showAfterLoad();
        if (mode_ == Spelling) spelling_->showAfterLoad();
        loading_ = false;
        return;
    }
    browse_->position->setText(QStringLiteral("1/%1").arg(total_));
    // The load fills table_ in random order when the box is checked and returns the number of
    // words, which becomes total_.
    total_ =
        WordLesson::load(table_, lessonName(), strip_->randomOrder->isChecked(),
                         WordLesson::Variant::Learning, StoreKeys::FieldKeys::from(settings()));
    if (mode_ == Browse) browseDisplayAtLoad();
    if (mode_ == FollowRead) followLoad(0);
    if (mode_ == WordByWord) wordByWord_->showAfterLoad();
    if (mode_ == Spelling) spelling_->showAfterLoad();
    // loading_ is cleared only after the mode's first display, so the moves the load itself makes
    // never reach afterScroll.
    loading_ = false;
}

// ---- browse --------------------------------------------------------------------------------

void TWordFrame01::browseDisplayAtLoad() {
    strip_->positionLabel->setText(QStringLiteral("浏览记忆"));
    const QString meaning = table_.text("CiYi");
    // An empty table or a null "DanCi" shows "无" for the word, and an empty "CiYi" shows "无" for
    // the meaning.
    browsing_->showItem(table_.isEmpty() || table_.value("DanCi").isNull() ? QStringLiteral("无")
                                                                           : table_.text("DanCi"),
                        meaning.isEmpty() ? QStringLiteral("无") : meaning);
    browsing_->showAtLoad();
}

void TWordFrame01::browseDisplayOnScroll() {
    // On a move the meaning is built from "CiXing" and "CiYi" together, with no "无" fallback.
    browsing_->showItem(table_.text("DanCi"),
                        WordLesson::meaningText(table_.value("CiXing"), table_.value("CiYi")));
    browsing_->showOnMove();
}

void TWordFrame01::afterScroll() {
    // Moves during a load or a requeue are dropped. The load shows its own first display, and
    // moveWordToBack lets only its final table_.first() through.
    if (loading_ || requeue_) return;
    switch (pages_->currentIndex()) {
        case 0:
            browseDisplayOnScroll();
            break;
        case 1:
            followDisplay(true);
            break;
        case 2:
            wordByWord_->showOnMove();
            break;
        case 3:
            spelling_->showOnMove();
            break;
        default:
            break;
    }
}

void TWordFrame01::moveWordToBack() {
    requeue_ = true;
    table_.moveCurrentToBack();
    requeue_ = false;
    // requeue_ is cleared before this move, so this one move updates and speaks the drill page.
    table_.first();
}

bool TWordFrame01::speak(int voice) {
    // Nothing plays on an empty table. Voice 0 plays the "Sound_Vq" blob and any other value plays
    // "Sound_Chi"; the callback turns the recording panel's spectrum off.
    if (table_.isEmpty()) return false;
    return context_.clips.play(table_.blob(voice == 0 ? "Sound_Vq" : "Sound_Chi"),
                               strip_->mute->isChecked(), strip_->speed->value(),
                               [this] { panel_->setSpectrumOn(false); });
}

// ---- follow-read ---------------------------------------------------------------------------

void TWordFrame01::followLoad(int recordWZ) {
    strip_->positionLabel->setText(QStringLiteral("跟读记忆"));
    // Every non-null "DanCi" is collected in record order for the previous-word and next-word
    // labels; null words are skipped.
    neighbours_.clear();
    for (int r = 1; r <= table_.recordCount(); ++r) {
        const QVariant word = table_.valueAt(r, "DanCi");
        if (!word.isNull()) neighbours_ << word.toString();
    }
    table_.first();
    // A recordWZ of 0 or 1 stays on the first record; a recordWZ of 5 resumes at the fifth.
    if (recordWZ > 1) table_.moveTo(recordWZ);
    followDisplay(false);
}

void TWordFrame01::followDisplay(bool onMove) {
    for (QLabel* l : {follow_->previousWord, follow_->word, follow_->phonetic, follow_->meaning,
                      follow_->nextWord})
        l->clear();
    // Only a move discards the last recording; the first display after a load keeps it.
    if (onMove) panel_->discard();
    follow_->word->setText(table_.text("DanCi"));
    follow_->phonetic->setText(table_.text("YinBiao"));
    follow_->meaning->setText(
        WordLesson::meaningText(table_.value("CiXing"), table_.value("CiYi")));
    follow_->position->setText(QStringLiteral("%1/%2").arg(table_.recNo()).arg(total_));
    // The mark shows when the record's "GD_Flag" is "1", as sSpeedButton17Click writes it.
    follow_->mark->setVisible(table_.text("GD_Flag") == QStringLiteral("1"));
    if (settings().readBool(kSection, "GD_YX_WX_Disp", true)) {
        const int n = table_.recNo();
        // neighbours_ is 0-based and recNo is 1-based. At record 3, the previous word is index 1
        // (the second word) and the next is index 3 (the fourth); value() gives an empty string
        // past the end.
        if (n > 1) follow_->previousWord->setText(neighbours_.value(n - 2));
        if (n < total_) follow_->nextWord->setText(neighbours_.value(n));
    }
    setFollowNavigation();
    // A move speaks after the host's delay through speakSoon, while the first display after a load
    // speaks at once.
    if (onMove) {
        speakSoon();
    } else {
        sSpeedButton18Click();
    }
}

void TWordFrame01::setFollowNavigation() {
    // Prior is enabled past the first record and Next before the last; the arrow keys in
    // mainWindowKey check these same states.
    follow_->prior->setEnabled(table_.recNo() > 1);
    follow_->next->setEnabled(table_.recNo() < table_.recordCount());
}

void TWordFrame01::sSpeedButton15Click() {
    table_.prior();
    setFollowNavigation();
}

void TWordFrame01::sSpeedButton16Click() {
    table_.next();
    setFollowNavigation();
}

void TWordFrame01::sSpeedButton17Click() {
    if (table_.isEmpty()) return;
    // The flag is written into the current record, so the mark shows again whenever followDisplay
    // reaches this word.
    table_.setValue("GD_Flag", QStringLiteral("1"));
    follow_->mark->show();
}

void TWordFrame01::sSpeedButton18Click() {
    speak(0);
}

bool TWordFrame01::mainWindowKey(int key) {
    // Keys act only on the follow-read page (index 1). Returning false leaves the key to the main
    // window.
    if (pages_->currentIndex() != 1) return false;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // While auto-play is on, Return, Enter and Space are not taken here.
            if (context_.state.autoPlay()) return false;
            sSpeedButton18Click();
            return true;
        case Qt::Key_Left:
            if (!follow_->prior->isEnabled()) return false;
            sSpeedButton15Click();
            return true;
        case Qt::Key_Right:
            if (!follow_->next->isEnabled()) return false;
            sSpeedButton16Click();
            return true;
        default:
            return false;
    }
}

// ---- hint, lesson setter, close ------------------------------------------------------------

bool TWordFrame01::hintSuppressed() const {
    // The hint stays away while the browse control's full-screen view is showing.
    return browsing_->fullScreenShowing();
}

void TWordFrame01::lessonPicked(MenuKind) {
    // Browsing stops before the reload that timer1_ starts for the new lesson.
    browsing_->stopForNewLesson();
    timer1_.start();
}

void TWordFrame01::closeFrame() {
    // The drills stop first, so no countdown acts after the save. The table closes last, after
    // progress_ has saved from it and the panel has discarded its recording.
    wordByWord_->stop();
    spelling_->stop();
    progress_.save(mode_, table_);
    context_.state.setAutoPlay(false);
    cycle().stop();
    neighbours_.clear();
    panel_->discard();
    table_.close();
}
