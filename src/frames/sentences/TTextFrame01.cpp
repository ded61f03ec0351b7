#include "frames/sentences/TTextFrame01.h"

#include "components/BookDatabase.h"
#include "components/BrowseControl.h"
#include "components/ClipRoutine.h"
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
    hint_->setSuppressed([this] { return browsing_->fullScreenShowing(); });
    pages_->setObjectName(QStringLiteral("sPageControl1"));
    setupTimer(timer1_, "Timer1", 200);
    setupTimer(speakTimer_, "Speak_Timer", 100);
    connect(&timer1_, &QTimer::timeout, this, &TTextFrame01::Timer1Timer);
    connect(&speakTimer_, &QTimer::timeout, this, [this] {
        speakTimer_.stop();
        speak(0);
    });
    connect(&table_, &WorkingTable::afterScroll, this, &TTextFrame01::afterScroll);
    buildControls();
    cycle_ = new RepeatCycle(
        this, context.settings, context.state, kSection, kCounts,
        {[this](int voice) {
             // A clip that cannot play (the user library has none) counts as played, or the
             // cycle would wait for an end that never comes.
             if (!speak(voice)) cycle_->playbackDone();
         },
         [this] { return table_.isLast(); }, [this] { table_.next(); }, [this] { table_.first(); },
         [this] { sBitBtn3Click(); }, [this] { return pages_->currentIndex() == 0; }});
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
    drill_ = new SentenceDrill(*this, *practice_);
    pages_->addWidget(browse_);
    pages_->addWidget(practice_);
    auto* unused = new QWidget(pages_);
    unused->setObjectName(QStringLiteral("sTabSheet3"));
    pages_->addWidget(unused);

    model_ = new WorkingTableModel(&table_, {{"JuZi", "句子"}, {"JuYi", "中文"}}, this);
    browse_->grid->setModel(model_);
    browse_->grid->setFont(spanishFont(14));
    browse_->fitColumns();
    browsing_ = new BrowseControl(
        context_, table_, *browse_, *strip_, [this] { return pages_->currentIndex() == 0; }, this);
    connect(browsing_, &BrowseControl::rowClickedAgain, this, [this] { speak(0); });
    connect(browse_->play, &QPushButton::clicked, this, &TTextFrame01::sBitBtn1Click);
    connect(browse_->stop, &QPushButton::clicked, this, &TTextFrame01::sBitBtn3Click);
    connect(browse_->prior, &QPushButton::clicked, this, &TTextFrame01::sBitBtn4Click);
    connect(browse_->next, &QPushButton::clicked, this, &TTextFrame01::sBitBtn5Click);

    modes_ = new ModeButtons({QStringLiteral("浏览句子"), QStringLiteral("输入练习")}, this);
    connect(modes_, &ModeButtons::chosen, this, [this](int mode) { modeButtonClick(mode); });
    layOutWithModes(modes_, strip_, pages_);
}

void TTextFrame01::connectSettings() {
    const auto store = [this](const char* key, int value) {
        if (!loading_) settings().writeInteger(kSection, QLatin1String(key), value);
    };
    connect(strip_->spanishRepeats, &QSpinBox::valueChanged, this,
            [store](int v) { store("VqSpeakCiShu", v); });
    connect(strip_->chineseRepeats, &QSpinBox::valueChanged, this,
            [store](int v) { store("ChiSpeakCiShu", v); });
    connect(strip_->pause, &QSpinBox::valueChanged, this, [store](int v) { store("JGTime", v); });
    connect(strip_->speakChinese, &QCheckBox::toggled, this,
            [store](bool on) { store("SpeakChinese", on); });
    connect(strip_->mute, &QCheckBox::toggled, this, [store](bool on) { store("Mute", on); });
    connect(strip_->randomOrder, &QCheckBox::toggled, this, [this, store](bool on) {
        if (loading_) return;
        store("RandomOrder", on);
        timer1_.start();
    });
    connect(strip_->speed, &QSlider::valueChanged, this, [this](int value) {
        if (loading_) return;
        context_.state.setCurrentTempo(value);
        settings().writeInteger("SystemSet", "VqTTSSpeed_A", value);
    });
}

QTimer* TTextFrame01::timer(const QString& name) {
    for (QTimer* t : {&timer1_, &speakTimer_, hint_->timer(), drill_->timer()})
        if (t->objectName() == name) return t;
    for (int n = 1; n <= 3; ++n)
        if (cycle_->timer(n)->objectName() == name) return cycle_->timer(n);
    return nullptr;
}

// ---- start, modes, load --------------------------------------------------------------------

void TTextFrame01::StartFrame() {
    loading_ = true;
    pages_->setCurrentIndex(0);
    strip_->spanishCaption->setText(QStringLiteral("西语发音次数:"));
    strip_->positionLabel->setText(QStringLiteral("朗读句子"));
    context_.state.setPlaybackHandler(module(), [this] { cycle_->playbackDone(); });

    const LessonNames names =
        readLessonNames(settings(), {kSection, QString()}, defaultSentenceLesson());
    setLessonNames(MenuKind::Sentence, names);
    strip_->lessonLabel->setText(names.lesson);
    openBookDatabase(context_.dialogs, MenuKind::Sentence, names.book);

    strip_->speed->setRange(-50, 50);
    strip_->speed->setValue(context_.state.currentTempo());
    showCounts();
    strip_->speakChinese->setEnabled(true);
    strip_->speakChinese->setChecked(settings().readBool(kSection, "SpeakChinese", true));
    strip_->randomOrder->setChecked(settings().readBool(kSection, "RandomOrder", true));
    // Sound is on unless the learner turned it off: a first run that reads silently seems broken.
    strip_->mute->setChecked(settings().readBool(kSection, "Mute", false));
    practice_->sentence->setFont(spanishFont(26));
    practice_->meaning->setFont(chineseFont(24));

    modeButtonClick(Browse);
    loading_ = false;
    hint_->arm(context_.state.hintCounter());
}

// The three counts as stored, without storing them again.
void TTextFrame01::showCounts() {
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

void TTextFrame01::clearDisplays() {
    for (QLabel* l : {browse_->text, browse_->meaning, browse_->position}) l->clear();
    drill_->stop();  // no pending verdict may act on the next load
    practice_->clearAll();
    practice_->done->setText(QStringLiteral("完成:"));
}

void TTextFrame01::modeButtonClick(int mode) {
    if (mode != Browse && mode != Practice) return;
    if (pages_->currentIndex() == 0 && context_.state.autoPlay()) sBitBtn3Click();
    clearDisplays();
    speakTimer_.stop();
    mode_ = mode;
    pages_->setCurrentIndex(mode - 1);
    showCounts();
    if (mode == Practice) {
        // Practice reads each sentence once in Spanish, aloud (stored as such).
        strip_->speakChinese->setChecked(false);
        strip_->speakChinese->setEnabled(false);
        strip_->mute->setChecked(false);
        strip_->mute->setEnabled(false);
    } else {
        strip_->mute->setEnabled(true);
    }
    strip_->randomOrder->setEnabled(true);
    modes_->mark(mode_, settings(), kSection);
    if (mode == Practice) drill_->enter();
    timer1_.setInterval(200);
    timer1_.start();
}

void TTextFrame01::Timer1Timer() {
    timer1_.stop();
    loading_ = true;
    drill_->stop();
    total_ = SentenceLesson::load(table_, lessonName(), strip_->randomOrder->isChecked(),
                                  StoreKeys::FieldKeys::from(settings()));
    if (mode_ == Practice) {
        drill_->showAfterLoad();
    } else {
        browseDisplayAtLoad();
    }
    loading_ = false;
}

// ---- browse --------------------------------------------------------------------------------

QString TTextFrame01::position() const {
    return QStringLiteral("%1/%2")
        .arg(table_.isEmpty() ? 1 : table_.recNo())
        .arg(table_.recordCount());
}

void TTextFrame01::browseDisplayAtLoad() {
    browse_->text->setText(table_.text("JuZi"));
    browse_->meaning->setText(table_.text("JuYi"));
    browse_->position->setText(position());
    browsing_->showAtLoad();
}

void TTextFrame01::browseDisplayOnScroll() {
    browse_->text->setText(table_.text("JuZi"));
    browse_->meaning->setText(table_.text("JuYi"));
    browse_->position->setText(position());
    browsing_->showOnMove();
    if (!context_.state.autoPlay()) {
        speakTimer_.setInterval(500);
        speakTimer_.start();
    }
}

void TTextFrame01::afterScroll() {
    if (loading_ || requeue_) return;
    if (pages_->currentIndex() == 0) {
        browseDisplayOnScroll();
    } else if (pages_->currentIndex() == 1) {
        drill_->showOnMove();
    }
}

void TTextFrame01::gridRowClicked(int row) {
    browsing_->clickRow(row);
}

bool TTextFrame01::speak(int voice) {
    if (table_.isEmpty()) return false;
    return context_.clips.play(table_.blob(voice == 0 ? "Sound_Vq" : "Sound_Chi"),
                               strip_->mute->isChecked(), strip_->speed->value());
}

void TTextFrame01::sBitBtn1Click() {
    // A clip started by hand is cut off; the player reports no end for it, so nothing is swallowed.
    context_.clips.stop();
    speakTimer_.stop();
    browsing_->enterAutoPlay();
    cycle_->start();
}

void TTextFrame01::sBitBtn3Click() {
    browsing_->stopAutoPlay();
}

void TTextFrame01::sBitBtn4Click() {
    browsing_->prior();
}

void TTextFrame01::sBitBtn5Click() {
    browsing_->next();
}

// ---- full-screen window --------------------------------------------------------------------

void TTextFrame01::pressPlay() {
    if (pages_->currentIndex() == 0 && browse_->play->isEnabled()) sBitBtn1Click();
}

QString TTextFrame01::fullScreenLesson() const {
    return strip_->lessonLabel->text();
}
QString TTextFrame01::fullScreenText() const {
    return browse_->text->text();
}
QString TTextFrame01::fullScreenMeaning() const {
    return browse_->meaning->text();
}
QString TTextFrame01::fullScreenPosition() const {
    return browsing_->fullScreenPosition();
}

// ---- practice host -------------------------------------------------------------------------

void TTextFrame01::moveWordToBack() {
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
    browsing_->stopForNewLesson([this] { sBitBtn3Click(); });
    timer1_.start();
}

void TTextFrame01::closeFrame() {
    if (pages_->currentIndex() == 0 && context_.state.autoPlay()) sBitBtn3Click();
    drill_->stop();
    context_.state.setAutoPlay(false);
    table_.close();
}
