/*
 * Drives the MP3 production frame: it loads the chosen word or text lesson into the WordTextTemp
 * working table, shows one item at a time, and on "开 始" hands every item to a ListeningWorker.
 * Settings are pushed into the controls while loading_ is set, so the control handlers neither
 * save them back nor reload; after that, each control change is saved under the VoiceOut section.
 * Timer1 reloads the lesson once, after the current event, following a change of content, order or
 * lesson. Timer_JS updates the elapsed clock during a run. The worker's itemStarted moves the
 * table cursor, whose afterScroll shows the item and advances the gauge, and the worker's finished
 * signal ends the run through runFinished.
 */
#include "frames/export/TVoiceOutFrame.h"

#include "audio/Player.h"
#include "components/BookDatabase.h"
#include "components/ExportNaming.h"
#include "components/LessonHint.h"
#include "components/OutputLocation.h"
#include "components/ShellHost.h"
#include "components/ShellState.h"
#include "components/TOutDirForm.h"
#include "components/WordTextLesson.h"
#include "core/Clock.h"
#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "frames/export/VoiceOutPanels.h"
#include "store/StoreKeys.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The settings section that holds every key this frame reads and writes, and the section of both
// lesson slots.
const QString kSectionName = QStringLiteral("VoiceOut");

// Fallback lesson names for each menu kind, handed to readLessonNames in readSettings: a textbook
// lesson for words and a greetings dialogue for sentences.
LessonNames defaultLesson(MenuKind kind) {
    return kind == MenuKind::Word
               ? LessonNames{QStringLiteral("现代西班牙语"), QStringLiteral("现代西班牙语第一册"),
                             QStringLiteral("现代西班牙语第一册第01课")}
               : LessonNames{QStringLiteral("西班牙语会话"), QStringLiteral("问候"),
                             QStringLiteral("问候-情景会话")};
}

// Zero-pads to at least two digits: 5 gives "05", and 123 stays "123", so a clock past 99 hours
// grows wider instead of being cut.
QString twoDigits(qint64 v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

}  // namespace

// hint_ is built from panels_->lessonLabel, so panels_ has to be declared and therefore
// initialised before hint_, as the header does.
TVoiceOutFrame::TVoiceOutFrame(FrameContext& context, QWidget* parent)
    : StudyFrame(context, QStringLiteral("VoiceOutFrame"), Shell::VoiceOutFrame, parent),
      panels_(new VoiceOutPanels(this)),
      hint_(new LessonHint(this, panels_->lessonLabel)),
      table_(QStringLiteral("WordTextTemp")) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panels_);
    timer1_.setObjectName(QStringLiteral("Timer1"));
    // A single-shot timer of 1 ms defers the reload until the current handler returns, and several
    // start() calls before it fires give only one reload.
    timer1_.setSingleShot(true);
    timer1_.setInterval(1);
    timerJS_.setObjectName(QStringLiteral("Timer_JS"));
    timerJS_.setInterval(250);  // the clock shows whole seconds
    connect(&timer1_, &QTimer::timeout, this, &TVoiceOutFrame::Timer1Timer);
    connect(&timerJS_, &QTimer::timeout, this, &TVoiceOutFrame::Timer_JSTimer);
    // The worker counts items from zero, while table records are numbered from 1, as in startRun's
    // loop, hence the +1.
    connect(&worker_, &ListeningWorker::itemStarted, this,
            [this](int index) { table_.moveTo(index + 1); });
    connect(&worker_, &ListeningWorker::finished, this, &TVoiceOutFrame::runFinished);
    connect(&table_, &WorkingTable::afterScroll, this, &TVoiceOutFrame::showItem);
    // The callback lets the label code ask for the current menu kind, which follows content_.
    setLessonLabel(panels_->lessonLabel, [this] { return kind(); });
    connectControls();
}

TVoiceOutFrame::~TVoiceOutFrame() = default;

// The frame takes lessons from both the word and the sentence menus and needs both the word and
// the sentence databases.
FrameTraits TVoiceOutFrame::traits() {
    FrameTraits t;
    t.wordMenu = true;
    t.sentenceMenu = true;
    t.databases = {QStringLiteral("Word_Data"), QStringLiteral("Sentence_Data")};
    return t;
}

// Each kind keeps its chosen lesson under its own key in the VoiceOut section: "c" for words and
// "j" for sentences. A slot is returned for both kinds.
std::optional<LessonSlot> TVoiceOutFrame::lessonSlot(MenuKind kind) const {
    return LessonSlot{kSectionName,
                      kind == MenuKind::Word ? QStringLiteral("c") : QStringLiteral("j")};
}

// Finds a timer by object name among the frame's two timers and the hint's timer. It returns null
// when no name matches.
QTimer* TVoiceOutFrame::timer(const QString& name) {
    for (QTimer* t : {&timer1_, &timerJS_, hint_->timer()})
        if (t->objectName() == name) return t;
    return nullptr;
}

void TVoiceOutFrame::connectControls() {
    VoiceOutPanels* p = panels_;
    Settings& s = context_.settings;
    // Both radio buttons share this handler. It ignores changes during loading and a re-selection
    // of the current content. Otherwise it saves the choice as DefLearn, shows that kind's lesson
    // name, stops and closes player channel 3 when switching to words, and schedules a reload.
    const auto content = [this](int value) {
        if (loading_ || value == content_) return;
        content_ = value;
        context_.settings.writeInteger(kSectionName, "DefLearn", value);
        showLessonName();
        if (value == 0) {
            context_.player.stop(3);
            context_.player.close(3);
        }
        timer1_.start();
    };
    // A radio button emits toggled both when it is switched off and when it is switched on; only
    // the "on" signal is used, so one switch runs content once.
    connect(p->words, &QRadioButton::toggled, this, [content](bool on) {
        if (on) content(0);
    });
    connect(p->text, &QRadioButton::toggled, this, [content](bool on) {
        if (on) content(1);
    });
    // Saves the box's displayed text under the given key on every change made outside loading. The
    // key is a string literal, so the captured pointer stays valid.
    const auto spin = [this, &s](QSpinBox* box, const char* key) {
        connect(box, &QSpinBox::valueChanged, this, [this, &s, box, key] {
            if (!loading_) s.writeString(kSectionName, QLatin1String(key), box->text());
        });
    };
    spin(p->spanishRepeats, "VqSpeakCiShu");
    spin(p->chineseRepeats, "ChiSpeakCiShu");
    spin(p->pause, "JGTime");
    connect(p->speakChinese, &QCheckBox::toggled, this, [this, &s](bool on) {
        if (!loading_) s.writeBool(kSectionName, "SpeakChinese", on);
    });
    connect(p->randomOrder, &QCheckBox::toggled, this, [this, &s](bool on) {
        if (loading_) return;
        s.writeBool(kSectionName, "RandomOrder", on);
        timer1_.start();
    });
    connect(p->writeLyrics, &QCheckBox::toggled, this, [this, &s](bool on) {
        if (!loading_) s.writeBool(kSectionName, "OutLrc", on);
    });
    connect(p->preciseStamps, &QCheckBox::toggled, this, [this, &s](bool on) {
        if (!loading_) s.writeBool(kSectionName, "PreciseLrc", on);
    });
    // Choosing Chinese first (index 1) also ticks speakChinese, and that box's own handler then
    // saves it, since loading_ is false here.
    connect(p->order, &QComboBox::currentIndexChanged, this, [this, &s, p](int index) {
        if (loading_) return;
        s.writeInteger(kSectionName, "FirstSpeak", index);
        if (index == 1) p->speakChinese->setChecked(true);
    });
    // The speed is not kept under VoiceOut: it goes into the shared state's tempo and the
    // SystemSet section.
    connect(p->speed, &QSlider::valueChanged, this, [this, &s](int value) {
        if (loading_) return;
        context_.state.setCurrentTempo(value);
        s.writeInteger("SystemSet", "VqTTSSpeed_A", value);
    });
    connect(p->startStop, &QPushButton::clicked, this, &TVoiceOutFrame::sSpeedButton1Click);
    connect(p->openFolder, &QPushButton::clicked, this, &TVoiceOutFrame::sSpeedButton2Click);
    connect(p->chooseFolder, &QPushButton::clicked, this, &TVoiceOutFrame::sSpeedButton3Click);
}

// Loading_ covers the whole settings read, so the handlers connected in connectControls stay
// silent. The reload is then started once, and the hint is armed with the shared hint counter.
void TVoiceOutFrame::StartFrame() {
    loading_ = true;
    panels_->spanishCaption->setText(QStringLiteral("西语发音次数:"));
    readSettings();
    loading_ = false;
    timer1_.start();
    hint_->arm(context_.state.hintCounter());
}

void TVoiceOutFrame::readSettings() {
    const Settings& s = context_.settings;
    VoiceOutPanels* p = panels_;
    for (MenuKind k : {MenuKind::Word, MenuKind::Sentence})
        setLessonNames(k, readLessonNames(s, *lessonSlot(k), defaultLesson(k)));
    // Any stored value other than 1 counts as words (0). FirstSpeak and LrcOutputFormat below are
    // clamped the same way.
    content_ = s.readInteger(kSectionName, "DefLearn", 0) == 1 ? 1 : 0;
    (content_ == 0 ? p->words : p->text)->setChecked(true);
    showLessonName();
    p->spanishRepeats->setValue(s.readInteger(kSectionName, "VqSpeakCiShu", 1));
    p->chineseRepeats->setValue(s.readInteger(kSectionName, "ChiSpeakCiShu", 1));
    p->pause->setValue(s.readInteger(kSectionName, "JGTime", 2));
    p->speakChinese->setEnabled(true);
    p->speakChinese->setChecked(s.readBool(kSectionName, "SpeakChinese", true));
    p->randomOrder->setChecked(s.readBool(kSectionName, "RandomOrder", true));
    p->writeLyrics->setChecked(s.readBool(kSectionName, "OutLrc", true));
    p->preciseStamps->setChecked(s.readBool(kSectionName, "PreciseLrc", false));
    p->speed->setValue(context_.state.currentTempo());
    p->order->clear();
    p->order->addItems({QStringLiteral("西班牙语→汉语"), QStringLiteral("汉语→西班牙语")});
    p->order->setCurrentIndex(s.readInteger(kSectionName, "FirstSpeak", 0) == 1 ? 1 : 0);
    p->lyricEncoding->setCurrentIndex(s.readInteger(kSectionName, "LrcOutputFormat", 0) == 1 ? 1
                                                                                             : 0);
    p->format->clear();
    p->format->addItem(QStringLiteral("MP3"));
    p->parameters->clear();
    p->parameters->addItem(QStringLiteral("128kBPS, 44kHz, Stereo"));
    // The stored output folder is created if it is missing, so the open-folder button and a run
    // can use it straight away.
    outPath_ = OutputLocation::stored(s);
    QDir().mkpath(outPath_);
    p->outFile->setText(QDir::toNativeSeparators(outPath_));
    // The labels stay empty until Timer1 loads the lesson and shows its first item.
    for (QLabel* l : {p->dispLabel, p->romanLabel, p->chineseLabel}) l->clear();
}

void TVoiceOutFrame::showLessonName() {
    panels_->lessonLabel->setText(lesson(kind()).lesson);
}

// Only a lesson picked from the menu matching the current content counts. It resets the gauge,
// stops and closes channel 3, and schedules a reload.
void TVoiceOutFrame::lessonPicked(MenuKind picked) {
    if (picked != kind()) return;
    panels_->gauge->setValue(panels_->gauge->minimum());
    context_.player.stop(3);
    context_.player.close(3);
    timer1_.start();
}

void TVoiceOutFrame::lessonLabelClicked() {
    hint_->hide();
}

void TVoiceOutFrame::resizeEvent(QResizeEvent* event) {
    StudyFrame::resizeEvent(event);
    hint_->hide();
}

// Never reloads during a run, because the worker's fetch callback still reads clips from table_.
// The gauge range is at least 1 because a 0–0 range turns a QProgressBar into a busy indicator.
void TVoiceOutFrame::Timer1Timer() {
    timer1_.stop();
    if (isRunning()) return;
    loading_ = true;
    const LessonNames names = lesson(kind());
    // The lesson's book database is opened before loading, since the lesson rows are read from it.
    openBookDatabase(context_.dialogs, kind(), names.book);
    // load returns the number of items in the lesson, which is kept in total_ and sets the gauge's
    // range.
    total_ = WordTextLesson::load(table_, lessonContent(), names.lesson,
                                  context_.settings.readBool(kSectionName, "RandomOrder", true),
                                  StoreKeys::FieldKeys::from(context_.settings));
    panels_->gauge->setRange(0, std::max(total_, 1));
    panels_->gauge->setValue(0);
    panels_->clock->setText(QStringLiteral("00:00:00"));
    loading_ = false;
    table_.first();
    // showItem is called directly, so the first item appears, or an empty lesson clears the
    // labels.
    showItem();
}

// For words, the meaning gets the part of speech in front when there is one: CiXing "n." and CiYi
// "书" give "[n.] 书". For text, the phonetic line stays empty. During a run, the gauge follows the
// 1-based record number, so it reaches total_ on the last item.
void TVoiceOutFrame::showItem() {
    VoiceOutPanels* p = panels_;
    if (table_.isEmpty()) {
        for (QLabel* l : {p->dispLabel, p->romanLabel, p->chineseLabel}) l->clear();
        return;
    }
    if (content_ == 0) {
        p->dispLabel->setText(table_.text("DanCi"));
        p->romanLabel->setText(table_.text("YinBiao"));
        const QString pos = table_.text("CiXing");
        const QString meaning = table_.text("CiYi");
        p->chineseLabel->setText(pos.isEmpty() ? meaning : "[" + pos + "] " + meaning);
    } else {
        p->dispLabel->setText(table_.text("JuZi"));
        p->romanLabel->clear();
        p->chineseLabel->setText(table_.text("JuYi"));
    }
    if (isRunning()) p->gauge->setValue(table_.recNo());
}

// Takes a snapshot of the option controls at the start of a run; order index 1 means Chinese is
// spoken first.
ListeningOptions TVoiceOutFrame::options() const {
    ListeningOptions o;
    o.spanishRepeats = panels_->spanishRepeats->value();
    o.chineseRepeats = panels_->chineseRepeats->value();
    o.pauseSeconds = panels_->pause->value();
    o.speakChinese = panels_->speakChinese->isChecked();
    o.chineseFirst = panels_->order->currentIndex() == 1;
    return o;
}

// While a run is going, the button asks the worker to stop, and runFinished follows on its
// finished signal; otherwise it starts a run.
void TVoiceOutFrame::sSpeedButton1Click() {
    if (isRunning())
        worker_.stop();
    else
        startRun();
}

// An empty lesson does nothing. The output paths come from the output folder, the book, the lesson
// and whether text is chosen. Items are taken in the table's current order, and itemNames_ keeps
// each Spanish text by its zero-based index, so a read failure can name it.
void TVoiceOutFrame::startRun() {
    if (table_.isEmpty()) return;
    const LessonNames names = lesson(kind());
    const auto paths = exportnaming::paths(outPath_, names.book, names.lesson, content_ == 1);
    mp3Path_ = paths.mp3;
    lrcPath_ = paths.lrc;

    const QString textField = WordTextLesson::spanishField(lessonContent());
    const QString meaningField = WordTextLesson::chineseField(lessonContent());
    std::vector<ListeningItem> items;
    itemNames_.clear();
    for (int rec = 1; rec <= table_.recordCount(); ++rec) {
        items.push_back({table_.valueAt(rec, textField).toString(),
                         table_.valueAt(rec, meaningField).toString()});
        itemNames_ << items.back().spanish;
    }
    ListeningRequest request;
    request.mp3Path = mp3Path_;
    request.lrcPath = lrcPath_;
    request.lesson = names.lesson;
    request.book = names.book;
    request.options = options();
    request.writeLyrics = panels_->writeLyrics->isChecked();
    // Index 1 of the encoding box selects CodePage850; any other index selects UTF-8 with a byte
    // order mark.
    request.encoding = panels_->lyricEncoding->currentIndex() == 1 ? LyricEncoding::CodePage850
                                                                   : LyricEncoding::Utf8Bom;
    request.preciseStamps = panels_->preciseStamps->isChecked();
    request.makerAddress = context_.settings.readString("SystemSet", "HomePage", QString());
    request.pauseFolder = ProgramFolder::root();
    // Clips are read from the lesson's book one at a time, as the writer asks for them.
    const auto fetch = [this](int item, Voice voice) {
        const QString field =
            voice == Voice::Spanish ? QStringLiteral("Sound_Vq") : QStringLiteral("Sound_Chi");
        // The writer's item index is zero-based, and records start at 1.
        return table_.valueAt(item + 1, field).toByteArray();
    };
    // If the worker does not start, the frame stays idle and nothing else changes.
    if (!worker_.start(std::move(request), std::move(items), fetch)) return;
    setIdle(false);
    context_.state.setAutoPlay(true);
    // The start tick is recorded before the first clock update, so the clock shows 00:00:00 at
    // once and then refreshes every 250 ms.
    startTick_ = Clock::nowMs();
    Timer_JSTimer();
    timerJS_.start();
    panels_->gauge->setValue(0);
}

// During a run, the settings, option and location panels are locked, and the single button
// switches between start and stop captions.
void TVoiceOutFrame::setIdle(bool idle) {
    panels_->settingsPanel->setEnabled(idle);
    panels_->optionPanel->setEnabled(idle);
    panels_->locationPanel->setEnabled(idle);
    panels_->startStop->setText(idle ? QStringLiteral("开 始") : QStringLiteral("停 止"));
}

// Runs on every end of a run. The clock is stopped after one last update, so it shows the full
// time. Failures reset the gauge and show a message naming the file, or the item and its voice. A
// finished or stopped run keeps the gauge and plays ok.wav on channel 2 if the file exists.
void TVoiceOutFrame::runFinished(const ListeningOutcome& outcome) {
    using End = ListeningOutcome::End;
    setIdle(true);
    context_.state.setAutoPlay(false);
    timerJS_.stop();
    Timer_JSTimer();
    const auto tell = [this](const QString& text) {
        panels_->gauge->setValue(0);
        context_.dialogs.message(
            {QStringLiteral("提示"), text, Dialogs::Icon::Question, Dialogs::Ok, false});
    };
    const QString mp3 = QDir::toNativeSeparators(mp3Path_);
    switch (outcome.end) {
        case End::CreateFailed:
            tell(mp3 + QStringLiteral(" 文件建立失败！"));
            return;
        case End::WriteFailed:
            tell(mp3 + QStringLiteral(" 文件写入失败！"));
            return;
        case End::ReadFailed: {
            const QString voice = outcome.voice == Voice::Spanish ? QStringLiteral("（西语发音）")
                                                                  : QStringLiteral("（汉语发音）");
            // QStringList::value returns an empty string when outcome.item is outside the list, so
            // the message then names no item.
            tell(itemNames_.value(outcome.item) + voice + QStringLiteral(" 文件读取失败！"));
            return;
        }
        case End::Finished:
        case End::Stopped:
            break;
    }
    const QString ok = ProgramFolder::path(QStringLiteral("ok.wav"));
    if (QFileInfo(ok).isFile()) {
        context_.player.stop(2);
        if (context_.player.loadFile(2, ok)) context_.player.play(2);
    }
}

// Elapsed time since startTick_, never negative, shown as hours, minutes and seconds: 3 725 000 ms
// gives 3725 s, which is 1 h, 2 min and 5 s, shown as 01:02:05.
void TVoiceOutFrame::Timer_JSTimer() {
    const qint64 s = std::max<qint64>(0, Clock::nowMs() - startTick_) / 1000;
    panels_->clock->setText(twoDigits(s / 3600) + ':' + twoDigits(s % 3600 / 60) + ':' +
                            twoDigits(s % 60));
}

void TVoiceOutFrame::Timer_HintTimer() {
    hint_->Timer_HintTimer();
}

// The folder is created first, so the desktop opens a folder that exists even if it was removed
// since loading.
void TVoiceOutFrame::sSpeedButton2Click() {
    QDir().mkpath(outPath_);
    QDesktopServices::openUrl(QUrl::fromLocalFile(outPath_));
}

// Only a chosen folder changes the location; an empty result leaves outPath_ and the shown path as
// they were.
void TVoiceOutFrame::sSpeedButton3Click() {
    if (const auto chosen =
            TOutDirForm::choose(context_.settings, context_.dialogs, outPath_, this))
        setOutputFolder(*chosen);
}

// Sets only the folder used for the next run's paths and the displayed native form; nothing is
// written to the settings here.
void TVoiceOutFrame::setOutputFolder(const QString& folder) {
    outPath_ = folder;
    panels_->outFile->setText(QDir::toNativeSeparators(folder));
}

// Stops both timers and hides the hint before stopping any run, and clears auto-play on every
// close, whether or not a run was going.
void TVoiceOutFrame::closeFrame() {
    timer1_.stop();
    timerJS_.stop();
    hint_->hide();
    if (isRunning()) {
        // The file is closed as it stands; nothing is shown for a frame that is going away.
        disconnect(&worker_, &ListeningWorker::finished, this, nullptr);
        worker_.stop();
    }
    context_.state.setAutoPlay(false);
}
