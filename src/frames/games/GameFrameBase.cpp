/*
 * Shared core of the two word-game frames: the constructor builds the top bar and hint, sets up
 * the timers and wires the bar's check boxes to their settings writers. startGame reads the flags
 * from the game's settings section, opens the word book and loads the icons, then starts timer1_,
 * whose handler is the subclass's Timer1Timer. The round clock is driven by the game: newRound
 * resets secondsLeft_, startClock starts the repeating timer4_ on the first click, and Timer4Timer
 * counts down and, when time runs out, starts timer1_ again. initialising_ keeps the check-box
 * handlers from writing settings while startGame is setting the boxes.
 */
#include "frames/games/GameFrameBase.h"

#include "audio/Player.h"
#include "components/BookDatabase.h"
#include "components/ClipRoutine.h"
#include "components/LessonHint.h"
#include "components/ShellState.h"
#include "components/WordLesson.h"
#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "frames/games/GameTopBar.h"
#include "store/Databases.h"
#include "store/StoreKeys.h"

#include <QFile>
#include <QSqlQuery>
#include <algorithm>

GameFrameBase::GameFrameBase(FrameContext& context, const QString& name, int module,
                             QString section, QWidget* parent)
    : StudyFrame(context, name, module, parent),
      section_(std::move(section)),
      bar_(new GameTopBar(this)),
      hint_(new LessonHint(this, bar_->lessonLabel)) {
    setLessonLabel(bar_->lessonLabel, MenuKind::Word);
    // timer1_ at 1 ms fires on a later pass of the event loop, so whatever starts it has finished
    // first.
    setupTimer(timer1_, "Timer1", 1);
    setupTimer(timer4_, "Timer4", 1000);
    // Must follow setupTimer, which makes every timer single-shot; the clock has to repeat every
    // second.
    timer4_.setSingleShot(false);
    // Timer1Timer is pure virtual here, so each game's own override runs.
    connect(&timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(&timer4_, &QTimer::timeout, this, &GameFrameBase::Timer4Timer);
    connect(bar_->speak, &QCheckBox::clicked, this, &GameFrameBase::sCheckBox1Click);
    connect(bar_->soundHint, &QCheckBox::clicked, this, &GameFrameBase::sCheckBox2Click);
    connect(bar_->iconHint, &QCheckBox::clicked, this, &GameFrameBase::sCheckBox3Click);
    connect(bar_->noLimit, &QCheckBox::clicked, this, &GameFrameBase::sCheckBox4Click);
}

FrameTraits GameFrameBase::traits() {
    FrameTraits t;
    t.wordMenu = true;
    t.databases = {QStringLiteral("Word_Data")};
    return t;
}

std::optional<LessonSlot> GameFrameBase::lessonSlot(MenuKind kind) const {
    if (kind != MenuKind::Word) return std::nullopt;
    return LessonSlot{section_, QString()};
}

void GameFrameBase::setupTimer(QTimer& timer, const char* name, int ms) {
    timer.setParent(this);
    timer.setObjectName(QLatin1String(name));
    timer.setSingleShot(true);
    timer.setInterval(ms);
}

QTimer* GameFrameBase::timer(const QString& name) {
    // The hint's timer is matched by name first; any other timer is found only among the frame's
    // direct children by object name, such as "Timer1" or "Timer4".
    if (name == hint_->timer()->objectName()) return hint_->timer();
    return findChild<QTimer*>(name, Qt::FindDirectChildrenOnly);
}

void GameFrameBase::startGame() {
    initialising_ = true;
    Settings& s = context_.settings;
    // The games open "问候-情景会话" of the word book 西班牙语会话 until another is picked.
    const LessonNames names = readLessonNames(s, {section_, QString()}, defaultSentenceLesson());
    setLessonNames(MenuKind::Word, names);
    bar_->lessonLabel->setText(names.lesson);
    openBookDatabase(context_.dialogs, MenuKind::Word, names.book);

    // A key that has never been written reads as on, and GameTime as 60 seconds.
    speakOn_ = s.readBool(section_, "SpeakForeignlanguage", true);
    iconHintOn_ = s.readBool(section_, "ICOTS", true);
    soundHintOn_ = s.readBool(section_, "SoundTS", true);
    roundTime_ = s.readInteger(section_, "GameTime", 60);
    fillGauge();
    bar_->speed->setValue(context_.state.currentTempo());
    bar_->speak->setChecked(speakOn_);
    bar_->soundHint->setChecked(soundHintOn_);
    bar_->iconHint->setChecked(iconHintOn_);
    bar_->noLimit->setChecked(false);
    bar_->noLimit->setEnabled(true);

    // An icon whose data does not decode is still appended as a null pixmap, so entry n − 1 stays
    // record n. A failed query leaves the list empty.
    icons_.clear();
    QSqlQuery q(Databases::instance().database(QStringLiteral("Resource_Data")));
    if (q.exec(QStringLiteral("select ICO from ICO order by ID"))) {
        while (q.next()) {
            QPixmap icon;
            icon.loadFromData(q.value(0).toByteArray());
            icons_ << icon;
        }
    }
    // Cleared before timer1_ starts, so check-box clicks made after the start write their settings
    // again.
    initialising_ = false;
    timer1_.start();
    hint_->arm(context_.state.hintCounter());
}

int GameFrameBase::loadLesson(bool random) {
    for (QCheckBox* box : {bar_->soundHint, bar_->iconHint, bar_->noLimit}) box->setEnabled(true);
    stopClock();
    readRoundTime();
    // Returns the word count from WordLesson::load; clearing the clock here means a reload never
    // inherits a running countdown.
    return WordLesson::load(table_, lesson(MenuKind::Word).lesson, random,
                            WordLesson::Variant::Learning,
                            StoreKeys::FieldKeys::from(context_.settings));
}

void GameFrameBase::readRoundTime() {
    roundTime_ = context_.settings.readInteger(section_, "GameTime", 60);
    fillGauge();
}

void GameFrameBase::newRound() {
    secondsLeft_ = roundTime_;
    clockStarted_ = false;
    // A round from newRound waits, stopped and with a full gauge, until startClock runs on the
    // first click.
    stopClock();
    fillGauge();
}

void GameFrameBase::startClock() {
    // Later clicks in the same round do nothing, so the countdown is not restarted or reset.
    if (clockStarted_) return;
    clockStarted_ = true;
    timer4_.start();
}

void GameFrameBase::stopClock() {
    timer4_.stop();
}

void GameFrameBase::fillGauge() {
    // The range is at least 0..1 so a GameTime of 0 never gives a zero-width range; the value
    // equals the maximum, so the bar shows 100%.
    bar_->gauge->setRange(0, std::max(roundTime_, 1));
    bar_->gauge->setValue(roundTime_);
}

void GameFrameBase::Timer4Timer() {
    // Ticks that arrive while another module is current stop the clock instead of counting.
    if (context_.state.currentModule() != module()) {
        timer4_.stop();
        return;
    }
    if (bar_->noLimit->isChecked()) return;
    // With a round time of 60 the gauge falls from 60 to 0 over 60 ticks; the next tick finds 0
    // and ends the round.
    if (secondsLeft_ > 0) {
        --secondsLeft_;
        bar_->gauge->setValue(secondsLeft_);
        return;
    }
    // The clock is stopped before the modal message, so no tick counts while it is shown;
    // afterwards the gauge is refilled and timer1_ reloads.
    timer4_.stop();
    playSound(1, QStringLiteral("WRONG.wav"));
    tell(QStringLiteral("到时间了，要加油哦！确定后将会重新开始。"), true);
    bar_->gauge->setValue(roundTime_);
    timer1_.start();
}

void GameFrameBase::writeFlag(const char* key, bool on, bool& flag) {
    // While startGame is setting the boxes, neither the setting nor the cached flag changes.
    if (initialising_) return;
    context_.settings.writeBool(section_, QLatin1String(key), on);
    flag = on;
}

void GameFrameBase::sCheckBox1Click() {
    writeFlag("SpeakForeignlanguage", bar_->speak->isChecked(), speakOn_);
}

void GameFrameBase::sCheckBox2Click() {
    writeFlag("SoundTS", bar_->soundHint->isChecked(), soundHintOn_);
}

void GameFrameBase::sCheckBox3Click() {
    // Checked here as well because showIcons must not run during the start either.
    if (initialising_) return;
    writeFlag("ICOTS", bar_->iconHint->isChecked(), iconHintOn_);
    showIcons(iconHintOn_);
}

void GameFrameBase::sCheckBox4Click() {
    // Once checked it stays so until the next load (or a pass) enables it again.
    if (!bar_->noLimit->isChecked()) return;
    // Disabled so the box cannot be unchecked in the middle of the round; the clock stops and the
    // gauge goes back to full.
    bar_->noLimit->setEnabled(false);
    stopClock();
    fillGauge();
}

void GameFrameBase::speakRecord(int recNo) {
    // recNo is 1-based and must lie within the working table's records.
    if (!bar_->speak->isChecked() || recNo < 1 || recNo > table_.recordCount()) return;
    // The slider value, from −50 to 50, is passed as the playback speed.
    context_.clips.play(table_.valueAt(recNo, QStringLiteral("Sound_Vq")).toByteArray(), false,
                        bar_->speed->value());
}

bool GameFrameBase::playSound(int slot, const QString& file) {
    // Names match without regard to case: "OK.wav" finds "ok.wav".
    const QString path = ProgramFolder::path(file);
    if (!QFile::exists(path)) return false;
    Player& player = context_.player;
    // The slot is stopped before it is reloaded; play runs only if the load succeeds, and either
    // failure returns false.
    player.stop(slot);
    return player.loadFile(slot, path) && player.play(slot);
}

bool GameFrameBase::playHint(int slot, const QString& file) {
    // When sound hints are off, the file is never looked up.
    return soundHintOn_ && playSound(slot, file);
}

void GameFrameBase::tell(const QString& text, bool warning) {
    context_.dialogs.message({QStringLiteral("Vocalo西班牙语"), text,
                              warning ? Dialogs::Icon::Warning : Dialogs::Icon::Information,
                              Dialogs::Ok, false});
}

void GameFrameBase::lessonPicked(MenuKind) {
    stopClock();
    // The gauge empties and timer1_ reloads the newly picked lesson.
    bar_->gauge->setValue(0);
    timer1_.start();
}

void GameFrameBase::lessonLabelClicked() {
    hint_->hide();
}

void GameFrameBase::Timer_HintTimer() {
    hint_->Timer_HintTimer();
}

void GameFrameBase::resizeEvent(QResizeEvent* event) {
    StudyFrame::resizeEvent(event);
    // Any resize of the frame hides the lesson hint.
    hint_->hide();
}
