/*
 * A study frame that translates the upper pane's text through TranslationClient, loads text files,
 * and reads a pane or a mouse selection aloud through ReadAloud, optionally saving the reading as
 * an MP3. Three single-shot timers defer work: a connection check, a translation and an MP3
 * conversion. The hub's playback-done handler, registered in StartFrame, drives the reading
 * sentence by sentence. When the reading ends with an MP3 wanted, the spoken sound is written to a
 * WAV, and a further playback-done starts its conversion. The buttons, that handler and closeFrame
 * share soundReady_, converting_ and the hub's auto-play flag.
 */
#include "frames/readtran/TReadTranFrame.h"

#include "audio/Pcm.h"
#include "audio/Player.h"
#include "audio/Speech.h"
#include "components/OutputLocation.h"
#include "components/ShellState.h"
#include "components/TOutDirForm.h"
#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "frames/readtran/ReadAloud.h"
#include "frames/readtran/ReadTranText.h"
#include "frames/readtran/TranslationClient.h"
#include "widgets/Fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// These entries serve both as combo box items and as the keys codeOf matches on.
const QString kSpanish = QStringLiteral("西班牙语");
const QString kSimplified = QStringLiteral("汉语（简体）");
const QString kTraditional = QStringLiteral("汉语（繁体）");

// The service's code of a language list entry.
QString codeOf(const QString& entry) {
    if (entry == kSimplified) return QStringLiteral("zh-CHS");
    if (entry == kTraditional) return QStringLiteral("zh-CHT");
    // Any other entry, kSpanish included, maps to "es".
    return QStringLiteral("es");
}

// Sets the object name and returns the same pointer, so a widget can be created and named in one
// expression.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QToolButton* tool(const char* name, const QString& text, const QString& hint, QWidget* parent) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setToolTip(hint);
    b->setMinimumSize(64, 30);
    return b;
}

// Two opposed arrows: the swap button has no caption.
QIcon swapIcon() {
    // Upper arrow points right with its head at (20,8); lower arrow points left with its head at
    // (4,16).
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1F, 0x5F, 0xA8), 2));
    p.drawLine(4, 8, 20, 8);
    p.drawLine(20, 8, 15, 3);
    p.drawLine(4, 16, 20, 16);
    p.drawLine(4, 16, 9, 21);
    return QIcon(pixmap);
}

QFont paneFont(bool spanish) {
    return spanish ? spanishFont(16) : chineseFont(16);
}

}  // namespace

TReadTranFrame::TReadTranFrame(FrameContext& context, QWidget* parent)
    : StudyFrame(context, QStringLiteral("ReadTranFrame"), Shell::ReadTranFrame, parent),
      client_(new TranslationClient(this)),
      reader_(new ReadAloud(context.player, this)) {
    // All three timers are single-shot, and each handler also stops its own timer first.
    const auto timer = [](QTimer& t, const char* name, int ms) {
        t.setObjectName(QLatin1String(name));
        t.setSingleShot(true);
        t.setInterval(ms);
    };
    timer(timer1_, "Timer1", 1000);
    timer(timer2_, "Timer2", 100);
    timer(convertTimer_, "ConvertTimer", 100);
    connect(&timer1_, &QTimer::timeout, this, &TReadTranFrame::Timer1Timer);
    connect(&timer2_, &QTimer::timeout, this, &TReadTranFrame::Timer2Timer);
    connect(&convertTimer_, &QTimer::timeout, this, &TReadTranFrame::ConvertTimerTimer);
    connect(client_, &TranslationClient::translated, this, &TReadTranFrame::translated);
    connect(client_, &TranslationClient::failed, this, &TReadTranFrame::translationFailed);
    connect(client_, &TranslationClient::connectionChecked, this,
            &TReadTranFrame::connectionChecked);
    buildControls();
}

TReadTranFrame::~TReadTranFrame() = default;

// Finds one of the three timers by object name, e.g. "Timer2" gives timer2_; nullptr when none
// matches.
QTimer* TReadTranFrame::timer(const QString& name) {
    for (QTimer* t : {&timer1_, &timer2_, &convertTimer_}) {
        if (t->objectName() == name) return t;
    }
    return nullptr;
}

// ---- controls -------------------------------------------------------------------------------

void TReadTranFrame::buildControls() {
    sMemo1_ = named(new QPlainTextEdit(this), "sMemo1");
    sMemo2_ = named(new QPlainTextEdit(this), "sMemo2");
    for (QPlainTextEdit* memo : {sMemo1_, sMemo2_}) {
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Mouse events reach the viewport, not the editor, so the filter sits there.
        memo->viewport()->installEventFilter(this);
    }
    sRadioButton1_ = named(new QRadioButton(QStringLiteral("原文内容"), this), "sRadioButton1");
    sRadioButton2_ = named(new QRadioButton(QStringLiteral("目标内容"), this), "sRadioButton2");
    // Start reads the upper pane until the learner clicks into the lower one.
    sRadioButton1_->setChecked(true);

    sPanel9_ = named(new QWidget(this), "sPanel9");
    sPanel10_ = named(new QWidget(sPanel9_), "sPanel10");
    auto* target = new QVBoxLayout(sPanel10_);
    target->setContentsMargins(0, 4, 0, 0);
    target->addWidget(sRadioButton2_);
    target->addWidget(sMemo2_, 1);
    auto* panes = new QVBoxLayout(sPanel9_);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->addWidget(sRadioButton1_);
    panes->addWidget(sMemo1_, 1);
    panes->addWidget(sPanel10_);
    // The panel's resize events let the lower pane keep its share of the height.
    sPanel9_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addLayout(buildTopRow());
    layout->addWidget(sPanel9_, 1);
    layout->addLayout(buildReadRow());
    layout->addWidget(buildOutputPanel());
}

QLayout* TReadTranFrame::buildTopRow() {
    sComboBox1_ = named(new QComboBox(this), "sComboBox1");
    sComboBox2_ = named(new QComboBox(this), "sComboBox2");
    sSpeedButton1_ = tool("sSpeedButton1", QString(), QStringLiteral("交换语言"), this);
    sSpeedButton1_->setIcon(swapIcon());
    sSpeedButton1_->setMinimumSize(36, 30);
    sSpeedButton4_ = tool("sSpeedButton4", QStringLiteral(" 翻  译"), QString(), this);
    sSpeedButton5_ =
        tool("sSpeedButton5", QStringLiteral("载 入"), QStringLiteral("载入文本文件"), this);
    statusLabel_ = named(new QLabel(this), "TranStatusLabel");
    statusLabel_->setStyleSheet(QStringLiteral("color: #1F5FA8;"));
    // A long file name must not widen the frame.
    statusLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    connect(sComboBox1_, &QComboBox::currentIndexChanged, this, &TReadTranFrame::sComboBox1Change);
    connect(sComboBox2_, &QComboBox::currentIndexChanged, this, &TReadTranFrame::sComboBox2Change);
    connect(sSpeedButton1_, &QToolButton::clicked, this, &TReadTranFrame::sSpeedButton1Click);
    connect(sSpeedButton4_, &QToolButton::clicked, this, &TReadTranFrame::sSpeedButton4Click);
    connect(sSpeedButton5_, &QToolButton::clicked, this, &TReadTranFrame::sSpeedButton5Click);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(sComboBox1_);
    row->addWidget(named(new QLabel(QStringLiteral("到"), this), "sLabel1"));
    row->addWidget(sComboBox2_);
    row->addWidget(sSpeedButton1_);
    row->addWidget(sSpeedButton4_);
    row->addWidget(statusLabel_, 1);
    row->addWidget(sSpeedButton5_);
    return row;
}

QLayout* TReadTranFrame::buildReadRow() {
    sCheckBox1_ = named(new QCheckBox(QStringLiteral("鼠标选读"), this), "sCheckBox1");
    sCheckBox2_ = named(new QCheckBox(QStringLiteral("转换MP3"), this), "sCheckBox2");
    sSpeedButton6_ =
        tool("sSpeedButton6", QStringLiteral("开 始"), QStringLiteral("点击开始朗读"), this);
    sSpeedButton7_ =
        tool("sSpeedButton7", QStringLiteral("停 止"), QStringLiteral("点击停止朗读"), this);
    sTrackBar1_ = named(new QSlider(Qt::Horizontal, this), "sTrackBar1");
    // The value is passed to ReadAloud as the tempo; StartFrame sets it from the hub's current
    // tempo.
    sTrackBar1_->setRange(-50, 50);
    sTrackBar1_->setMinimumWidth(120);
    connect(sCheckBox2_, &QCheckBox::clicked, this, &TReadTranFrame::sCheckBox2Click);
    connect(sSpeedButton6_, &QToolButton::clicked, this, &TReadTranFrame::sSpeedButton6Click);
    connect(sSpeedButton7_, &QToolButton::clicked, this, &TReadTranFrame::sSpeedButton7Click);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(sCheckBox1_);
    row->addWidget(sCheckBox2_);
    row->addSpacing(8);
    row->addWidget(sSpeedButton6_);
    row->addWidget(sSpeedButton7_);
    row->addStretch(1);
    row->addWidget(named(new QLabel(QStringLiteral("朗读速度"), this), "sLabel3"));
    row->addWidget(sTrackBar1_);
    return row;
}

QWidget* TReadTranFrame::buildOutputPanel() {
    sPanel11_ = named(new QWidget(this), "sPanel11");
    auto* field = named(new QWidget(sPanel11_), "sPanel14");
    Edit_OutFile_ = named(new QLineEdit(field), "Edit_OutFile");
    Edit_OutFile_->setReadOnly(true);
    auto* fieldLayout = new QHBoxLayout(field);
    fieldLayout->setContentsMargins(5, 0, 5, 0);  // the field is its panel's width less 10
    fieldLayout->addWidget(Edit_OutFile_);
    auto* open = tool("sSpeedButton2", QStringLiteral("打开文件夹"), QString(), sPanel11_);
    auto* choose = tool("sSpeedButton3", QStringLiteral("设置"), QString(), sPanel11_);
    connect(open, &QToolButton::clicked, this, &TReadTranFrame::sSpeedButton2Click);
    connect(choose, &QToolButton::clicked, this, &TReadTranFrame::sSpeedButton3Click);
    auto* row = new QHBoxLayout(sPanel11_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(named(new QLabel(QStringLiteral("保存位置:"), sPanel11_), "sLabel4"));
    row->addWidget(field, 1);
    row->addWidget(open);
    row->addWidget(choose);
    // Shown only while the MP3 box is checked, through sCheckBox2Click.
    sPanel11_->hide();
    return sPanel11_;
}

bool TReadTranFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sPanel9_ && event->type() == QEvent::Resize) {
        // The lower pane gets 45 percent of the panel, e.g. 400 px gives 180 px, and the upper
        // editor's stretch takes the rest.
        sPanel10_->setFixedHeight(qRound(sPanel9_->height() * 0.45));
    }
    // 1 for the upper pane's viewport, 2 for the lower one's, 0 for anything else.
    const int pane = watched == sMemo1_->viewport() ? 1 : watched == sMemo2_->viewport() ? 2 : 0;
    if (pane != 0 && event->type() == QEvent::MouseButtonPress) paneMouseDown(pane);
    if (pane != 0 && event->type() == QEvent::MouseButtonRelease) {
        // After the editor has finished the selection.
        QTimer::singleShot(0, this, [this, pane] { paneMouseUp(pane); });
    }
    // Nothing is consumed here: the editors still get their clicks and selections.
    return StudyFrame::eventFilter(watched, event);
}

void TReadTranFrame::setPaneFonts() {
    // Spanish is index 0 of the source list and index 2 of the target list, as StartFrame fills
    // them.
    sMemo1_->setFont(paneFont(sComboBox1_->currentIndex() == 0));
    sMemo2_->setFont(paneFont(sComboBox2_->currentIndex() == 2));
}

// ---- start and close ------------------------------------------------------------------------

void TReadTranFrame::StartFrame() {
    // loading_ keeps the combo change handlers idle while the lists are refilled; setPaneFonts
    // then sets both fonts once.
    loading_ = true;
    sTrackBar1_->setValue(context_.state.currentTempo());
    setOutPath(OutputLocation::stored(context_.settings));
    QDir().mkpath(outPath_);
    client_->setService(TranslationService::fromSettings(context_.settings));
    sComboBox1_->clear();
    sComboBox1_->addItems({kSpanish, kSimplified, kTraditional});
    sComboBox2_->clear();
    sComboBox2_->addItems({kSimplified, kTraditional, kSpanish});
    sComboBox1_->setCurrentIndex(0);
    sComboBox2_->setCurrentIndex(0);
    setPaneFonts();
    // Playback-done for this frame now comes to playbackDone, which drives the reading and the MP3
    // hand-over.
    context_.state.setPlaybackHandler(Shell::ReadTranFrame, [this] { playbackDone(); });
    // The first connection check runs a second after the frame opens.
    timer1_.start(1000);
    loading_ = false;
}

void TReadTranFrame::closeFrame() {
    // Clearing auto-play also makes a running conversion's keepGoing return false.
    context_.state.setAutoPlay(false);
    timer1_.stop();
    timer2_.stop();
    convertTimer_.stop();
    client_->cancel();
    reader_->stop();
    // A WAV still waiting for conversion is removed, since no conversion will follow.
    if (soundReady_) QFile::remove(soundPath_);
    soundReady_ = false;
}

void TReadTranFrame::setOutPath(const QString& folder) {
    outPath_ = folder;
    Edit_OutFile_->setText(QDir::toNativeSeparators(folder));
}

// ---- translation ----------------------------------------------------------------------------

void TReadTranFrame::Timer1Timer() {
    timer1_.stop();
    // A translation under way is the check: its outcome sets the online flag and speaks.
    if (client_->busy()) return;
    // The learner may have changed the service in the settings meanwhile.
    client_->setService(TranslationService::fromSettings(context_.settings));
    // The outcome arrives in connectionChecked.
    client_->checkConnection();
}

void TReadTranFrame::connectionChecked(bool reachable) {
    online_ = reachable;
    // Only an unreachable service brings a message; success just sets online_.
    if (reachable) return;
    context_.dialogs.message({QStringLiteral("提示"),
                              QStringLiteral("无法连接至因特网，无法使用在线翻译功能！"),
                              Dialogs::Icon::Warning});
}

void TReadTranFrame::sSpeedButton4Click() {
    // An empty source or a translation still running is ignored. The button is disabled and the
    // status shown at once, and the request follows 100 ms later from Timer2.
    if (sMemo1_->toPlainText().isEmpty() || client_->busy()) return;
    setTranslating(true);
    timer2_.start();
}

void TReadTranFrame::Timer2Timer() {
    timer2_.stop();
    // A failure must not leave the old translation looking like the answer.
    sMemo2_->clear();
    // The attempt replaces a check still waiting, so two timeouts give one message, not two.
    timer1_.stop();
    client_->cancelCheck();
    client_->setService(TranslationService::fromSettings(context_.settings));
    // Codes come from the entries' texts, e.g. Spanish to simplified Chinese sends "es" and
    // "zh-CHS".
    client_->translate(sMemo1_->toPlainText(), codeOf(sComboBox1_->currentText()),
                       codeOf(sComboBox2_->currentText()));
}

void TReadTranFrame::setTranslating(bool on) {
    sSpeedButton4_->setEnabled(!on);
    statusLabel_->setText(on ? QStringLiteral("正在翻译，请稍候…") : QString());
}

// While offline the attempt itself is the new connection check: its outcome sets the online
// flag, and a failure shows one message with its reason.
void TReadTranFrame::translated(const QString& text) {
    online_ = true;
    setTranslating(false);
    sMemo2_->setPlainText(text);
}

void TReadTranFrame::translationFailed(const QString& reason) {
    // A failure the service itself reported still means it was reached, so online_ follows whether
    // it answered.
    online_ = client_->serviceAnswered();
    setTranslating(false);
    context_.dialogs.message(
        {QStringLiteral("提示"), QStringLiteral("翻译失败：") + reason, Dialogs::Icon::Warning});
}

// ---- languages ------------------------------------------------------------------------------

void TReadTranFrame::sSpeedButton1Click() {
    // Swaps by text, not index, because the lists hold the entries in different orders: Spanish to
    // simplified becomes simplified to Spanish. An entry not found leaves its box unchanged.
    const QString source = sComboBox1_->currentText();
    const QString target = sComboBox2_->currentText();
    const int s = sComboBox1_->findText(target);
    const int t = sComboBox2_->findText(source);
    if (s >= 0) sComboBox1_->setCurrentIndex(s);
    if (t >= 0) sComboBox2_->setCurrentIndex(t);
    setPaneFonts();
}

void TReadTranFrame::sComboBox1Change() {
    if (loading_) return;
    sMemo1_->setFont(paneFont(sComboBox1_->currentIndex() == 0));
}

void TReadTranFrame::sComboBox2Change() {
    if (loading_) return;
    sMemo2_->setFont(paneFont(sComboBox2_->currentIndex() == 2));
}

// ---- text file ------------------------------------------------------------------------------

void TReadTranFrame::sSpeedButton5Click() {
    // The pane keeps its text until a file has really been chosen and read: a cancelled dialog
    // must not wipe what the learner typed.
    const QString path = context_.dialogs.openFile(
        {QStringLiteral("载入文本文件"), QString(), QString(), QStringLiteral("文本文件 (*.txt)")});
    // A cancelled dialog gives an empty path, and the pane keeps its text.
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        context_.dialogs.message({QStringLiteral("提示"),
                                  QFileInfo(path).fileName() + QStringLiteral(" 文件读取失败！"),
                                  Dialogs::Icon::Warning});
        return;
    }
    // The whole file is read, and decodeFile picks the encoding from a byte-order mark or the
    // bytes themselves.
    sMemo1_->setPlainText(ReadTranText::decodeFile(file.readAll()));
}

// ---- selection and reading ------------------------------------------------------------------

void TReadTranFrame::paneMouseDown(int pane) {
    (pane == 1 ? sRadioButton1_ : sRadioButton2_)->setChecked(true);
}

// Records the selection for the next Start only while selection reading is on. A click without a
// selection clears the record, so Start then reads the whole pane.
void TReadTranFrame::paneMouseUp(int pane) {
    if (!sCheckBox1_->isChecked()) return;
    QPlainTextEdit* memo = pane == 1 ? sMemo1_ : sMemo2_;
    // The editor gives U+2029 between paragraphs of a selection.
    const QString selection =
        memo->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const std::optional<QString> chosen =
        ReadTranText::selectionToRead(memo->toPlainText(), selection);
    selectionRequest_ = chosen.has_value();
    selectionSource_ = chosen ? pane : 0;
    selectedText_ = chosen.value_or(QString());
}

void TReadTranFrame::sSpeedButton6Click() {
    if (converting_) return;
    // A recorded selection wins when selection reading is on; otherwise the pane of the checked
    // radio button is read.
    const bool fromSelection = sCheckBox1_->isChecked() && selectionRequest_;
    const int pane = fromSelection ? selectionSource_ : sRadioButton1_->isChecked() ? 1 : 2;
    const QString text =
        fromSelection ? selectedText_ : (pane == 1 ? sMemo1_ : sMemo2_)->toPlainText().trimmed();
    // Nothing to read, nothing happens: no engine check, no state change.
    if (text.isEmpty()) return;
    // The voice follows the pane's language: Spanish is index 0 on the left and index 2 on the
    // right.
    const bool spanish =
        pane == 1 ? sComboBox1_->currentIndex() == 0 : sComboBox2_->currentIndex() == 2;
    if (!speech::isAvailable()) {
        context_.dialogs.message({QStringLiteral("提示"),
                                  QStringLiteral("朗读引擎（espeak-ng）不可用，无法朗读！"),
                                  Dialogs::Icon::Warning});
        return;
    }
    // The WAV of an earlier reading that was never converted is dropped.
    if (soundReady_) QFile::remove(soundPath_);
    soundReady_ = false;
    const bool mp3 = sCheckBox2_->isChecked();
    // The name is built from the first four words, with characters a file name cannot hold
    // replaced, e.g. "Hola amigo. ¿Qué tal?" gives "Hola amigo. ¿Qué tal_", then a dash, the time
    // stamp and ".mp3".
    mp3Path_ =
        mp3 ? QDir(outPath_).filePath(ReadTranText::mp3FileName(text, QDateTime::currentDateTime()))
            : QString();
    // Auto-play is set before start(), since playback-done reaches this frame only while it is on;
    // it is cleared again when the text has nothing to say.
    context_.state.setAutoPlay(true);
    if (!reader_->start(text, spanish ? speech::kSpanishVoice : speech::kChineseVoice,
                        sTrackBar1_->value(), mp3)) {
        context_.state.setAutoPlay(false);
    }
}

void TReadTranFrame::sSpeedButton7Click() {
    context_.state.setAutoPlay(false);
    convertTimer_.stop();
    reader_->stop();
    // During a conversion the sound file belongs to Mp3Conversion, which deletes it itself. The
    // cleared auto-play makes keepGoing stop the conversion after its current block.
    if (soundReady_ && !converting_) QFile::remove(soundPath_);
    soundReady_ = false;
}

// The hub's playback-done for this module (only while the auto-play flag is set).
void TReadTranFrame::playbackDone() {
    // A waiting WAV means this playback-done is the one readingEnded sent, so the conversion
    // starts 100 ms later from ConvertTimer.
    if (soundReady_) {
        convertTimer_.start();
        return;
    }
    // clipDone plays the next sentence and returns true only once none is left.
    if (reader_->isReading() && reader_->clipDone()) readingEnded();
}

void TReadTranFrame::readingEnded() {
    // No MP3 wanted or nothing spoken: the reading simply ends and auto-play is cleared.
    if (mp3Path_.isEmpty() || reader_->spoken().isEmpty()) {
        context_.state.setAutoPlay(false);
        return;
    }
    // A fixed path, so each reading's sound replaces the last one.
    soundPath_ = ProgramFolder::path(QStringLiteral("Temp\\ReadTran.wav"));
    QDir().mkpath(QFileInfo(soundPath_).absolutePath());
    pcm::writeWav(soundPath_, reader_->spoken());
    soundReady_ = true;
    // As every reading hands its sound over: through the hub's playback-done.
    context_.state.playbackDone();
}

// ---- MP3 ------------------------------------------------------------------------------------

void TReadTranFrame::sCheckBox2Click() {
    sPanel11_->setVisible(sCheckBox2_->isChecked());
}

void TReadTranFrame::sSpeedButton2Click() {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(outPath_))) return;
    context_.dialogs.message(
        {QStringLiteral("提示"),
         QStringLiteral("无法打开文件夹：找不到可以启动的文件管理器。\n文件夹位置：%1")
             .arg(QDir::toNativeSeparators(outPath_)),
         Dialogs::Icon::Warning});
}

void TReadTranFrame::ConvertTimerTimer() {
    convertTimer_.stop();
    // A second timeout, or one arriving during a conversion, does nothing.
    if (!soundReady_ || converting_) return;
    // soundReady_ is cleared first, so Stop and closeFrame leave the file being converted alone.
    soundReady_ = false;
    converting_ = true;
    sSpeedButton6_->setEnabled(false);
    QDir().mkpath(outPath_);
    // processEvents keeps the window responsive during the copy, so Stop can clear auto-play and
    // end it through keepGoing. The Start button is disabled, and converting_ blocks
    // sSpeedButton6Click as well.
    const auto result = Mp3Conversion::convert(
        soundPath_, mp3Path_, [] { QCoreApplication::processEvents(); },
        [this] { return context_.state.autoPlay(); });
    converting_ = false;
    sSpeedButton6_->setEnabled(true);
    context_.state.setAutoPlay(false);
    // The sound's file name is used in the read-error message.
    showConversionResult(result, QFileInfo(soundPath_).fileName());
}

void TReadTranFrame::showConversionResult(Mp3Conversion::Result result, const QString& soundName) {
    using Mp3Conversion::Result;
    switch (result) {
        case Result::WriterError:
            context_.dialogs.message({QStringLiteral("提示"), QStringLiteral("MP3文件建立失败！"),
                                      Dialogs::Icon::Error});
            return;
        case Result::ReaderError:
            context_.dialogs.message({QStringLiteral("提示"),
                                      soundName + QStringLiteral(" 文件读取失败！"),
                                      Dialogs::Icon::Question});
            return;
        case Result::Done:
        case Result::Stopped:
            break;
    }
    // A stopped conversion keeps what was copied, so the learner is told it is partial.
    statusLabel_->setText((result == Result::Done ? QStringLiteral("已保存：")
                                                  : QStringLiteral("已停止，部分保存：")) +
                          QFileInfo(mp3Path_).fileName());
    // ok.wav plays in slot 2 after a saved MP3, only when that file exists.
    const QString ok = ProgramFolder::path(QStringLiteral("ok.wav"));
    if (!QFile::exists(ok)) return;
    context_.player.stop(2);
    if (context_.player.loadFile(2, ok)) context_.player.play(2);
}

// The folder changes only when the chooser returns one.
void TReadTranFrame::sSpeedButton3Click() {
    if (const auto chosen =
            TOutDirForm::choose(context_.settings, context_.dialogs, outPath_, this))
        setOutPath(*chosen);
}
