/*
 * Shows the items of a word or text lesson one at a time and speaks each as it appears, with a
 * recording panel below. Loading is deferred: handlers start the single-shot timer1_, whose
 * Timer1Timer fills table_ with the chosen content, lesson and order, and then showItem displays
 * the current record. showItem drops any recording, updates the position label and move buttons,
 * and speaks the item. loading_ makes handlers return while StartFrame sets controls and while the
 * table loads. Choices persist in the "VoiceRepeat" settings section: DefLearn (0 words, 1 text)
 * and RandomOrder, while the reading speed goes to "SystemSet".
 */
#include "frames/speaking/TVoiceRepeatFrame.h"

#include "components/BookDatabase.h"
#include "components/ClipRoutine.h"
#include "components/LessonHint.h"
#include "components/RecordingPanel.h"
#include "components/ShellHost.h"
#include "components/ShellState.h"
#include "components/WordTextLesson.h"
#include "core/Settings.h"
#include "store/StoreKeys.h"
#include "widgets/Fonts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("VoiceRepeat");

QLabel* caption(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

FrameTraits TVoiceRepeatFrame::traits() {
    FrameTraits t;
    t.wordMenu = true;
    t.sentenceMenu = true;
    // The frame works with both the word book and the sentence book, one for each content.
    t.databases = {bookAlias(MenuKind::Word), bookAlias(MenuKind::Sentence)};
    return t;
}

TVoiceRepeatFrame::TVoiceRepeatFrame(FrameContext& context, QWidget* parent)
    : StudyFrame(context, QStringLiteral("VoiceRepeatFrame"), Shell::VoiceRepeatFrame, parent),
      table_(WordTextLesson::kTable) {
    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setSingleShot(true);
    // A one-millisecond single shot runs the load from the event loop after the calling handler or
    // StartFrame has returned.
    timer1_.setInterval(1);
    connect(&timer1_, &QTimer::timeout, this, &TVoiceRepeatFrame::Timer1Timer);
    build();
    layOut();
    // Created last because it needs lessonLabel_ to exist.
    hint_ = new LessonHint(this, lessonLabel_);
}

TVoiceRepeatFrame::~TVoiceRepeatFrame() = default;

std::optional<LessonSlot> TVoiceRepeatFrame::lessonSlot(MenuKind kind) const {
    // Both kinds always yield a slot, under key "c" for words and "j" for sentences, which is why
    // StartFrame dereferences it unchecked.
    return LessonSlot{kSection, kind == MenuKind::Word ? QStringLiteral("c") : QStringLiteral("j")};
}

void TVoiceRepeatFrame::build() {
    lessonCaption_ = caption(QStringLiteral("学习课程:"), "sLabel5", this);
    lessonLabel_ = new QLabel(this);
    lessonLabel_->setMinimumWidth(220);
    QFont link = lessonLabel_->font();
    link.setUnderline(true);
    lessonLabel_->setFont(link);
    lessonLabel_->setStyleSheet(QStringLiteral("color: #1a56b0;"));
    // The menu that pops up follows the content shown, so the label is watched here.
    lessonLabel_->setObjectName(QStringLiteral("SelLessonLabel"));
    lessonLabel_->setCursor(Qt::PointingHandCursor);
    lessonLabel_->installEventFilter(this);

    contentCaption_ = caption(QStringLiteral("学习内容:"), "sLabel8", this);
    words_ = new QRadioButton(QStringLiteral("单词"), this);
    words_->setObjectName(QStringLiteral("sRadioButton1"));
    text_ = new QRadioButton(QStringLiteral("课文"), this);
    text_->setObjectName(QStringLiteral("sRadioButton2"));
    connect(words_, &QRadioButton::clicked, this, &TVoiceRepeatFrame::sRadioButton1Click);
    connect(text_, &QRadioButton::clicked, this, &TVoiceRepeatFrame::sRadioButton2Click);

    random_ = new QCheckBox(QStringLiteral("随机顺序"), this);
    random_->setObjectName(QStringLiteral("sCheckBox2"));
    connect(random_, &QCheckBox::clicked, this, &TVoiceRepeatFrame::sCheckBox2Click);

    itemPanel_ = new QFrame(this);
    itemPanel_->setObjectName(QStringLiteral("sPanel107"));
    static_cast<QFrame*>(itemPanel_)->setFrameShape(QFrame::StyledPanel);
    word_ = new QLabel(itemPanel_);
    word_->setObjectName(QStringLiteral("FD_DispLabel"));
    roman_ = new QLabel(itemPanel_);
    roman_->setObjectName(QStringLiteral("FD_RomanLabel"));
    chinese_ = new QLabel(itemPanel_);
    chinese_->setObjectName(QStringLiteral("FD_ChineseLabel"));
    for (QLabel* l : {word_, roman_, chinese_}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    word_->setFont(spanishFont(30, true));
    roman_->setFont(spanishFont(18));
    chinese_->setFont(chineseFont(20));

    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("FD_JSPanel"));
    position_->setAlignment(Qt::AlignCenter);
    position_->setMinimumWidth(70);
    prior_ = new QToolButton(this);
    prior_->setObjectName(QStringLiteral("sSpeedButton3"));
    prior_->setArrowType(Qt::LeftArrow);
    prior_->setToolTip(QStringLiteral("上一个"));
    next_ = new QToolButton(this);
    next_->setObjectName(QStringLiteral("sSpeedButton4"));
    next_->setArrowType(Qt::RightArrow);
    next_->setToolTip(QStringLiteral("下一个"));
    for (QToolButton* b : {prior_, next_}) b->setMinimumSize(36, 30);
    connect(prior_, &QToolButton::clicked, this, &TVoiceRepeatFrame::sSpeedButton3Click);
    connect(next_, &QToolButton::clicked, this, &TVoiceRepeatFrame::sSpeedButton4Click);

    speak_ = new QPushButton(QStringLiteral("发 音"), this);
    speak_->setObjectName(QStringLiteral("sSpeedButton11"));
    speak_->setMinimumSize(88, 30);
    connect(speak_, &QPushButton::clicked, this, &TVoiceRepeatFrame::sSpeedButton11Click);

    speed_ = new QSlider(Qt::Horizontal, this);
    speed_->setObjectName(QStringLiteral("sTrackBar1"));
    // The range matches the tempo stored in the shell state, which StartFrame copies into the
    // slider.
    speed_->setRange(-50, 50);
    speed_->setMinimumWidth(140);
    connect(speed_, &QSlider::valueChanged, this, &TVoiceRepeatFrame::sTrackBar1Change);

    // The repeat settings every study frame carries; repeating is by hand here, so they stay
    // disabled.
    unused_ = new QWidget(this);
    auto* strip = new QHBoxLayout(unused_);
    strip->setContentsMargins(0, 0, 0, 0);
    // These spin boxes and the check boxes below are built only to be shown disabled; no handler
    // is connected to them.
    const struct {
        const char* label;
        const char* labelName;
        const char* spinName;
    } spins[] = {{"西语发音次数:", "sLabel2", "sSpinEdit1"},
                 {"汉语发音次数:", "sLabel1", "sSpinEdit2"},
                 {"朗读间隔时间:", "sLabel10", "sSpinEdit3"}};
    for (const auto& s : spins) {
        strip->addWidget(caption(QString::fromUtf8(s.label), s.labelName, unused_));
        auto* spin = new QSpinBox(unused_);
        spin->setObjectName(QLatin1String(s.spinName));
        spin->setEnabled(false);
        strip->addWidget(spin);
        strip->addSpacing(8);
    }
    for (const auto& [text, name] :
         {std::pair{"汉语发音", "sCheckBox1"}, std::pair{"关闭声音", "sCheckBox3"}}) {
        auto* box = new QCheckBox(QString::fromUtf8(text), unused_);
        box->setObjectName(QLatin1String(name));
        box->setEnabled(false);
        strip->addWidget(box);
    }
    strip->addStretch(1);

    panel_ = new RecordingPanel(RecordingPanel::Form::VoiceRepeat, context_.recorder,
                                context_.player, context_.dialogs, this);
}

void TVoiceRepeatFrame::layOut() {
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(lessonCaption_);
    top->addWidget(lessonLabel_, 1);
    top->addSpacing(16);
    top->addWidget(contentCaption_);
    top->addWidget(words_);
    top->addWidget(text_);
    top->addSpacing(16);
    top->addWidget(random_);

    auto* itemColumn = new QVBoxLayout(itemPanel_);
    itemColumn->setContentsMargins(12, 8, 12, 8);
    itemColumn->addWidget(word_, 34);
    itemColumn->addWidget(roman_, 32);
    itemColumn->addWidget(chinese_, 34);

    auto* moves = new QHBoxLayout;
    moves->setSpacing(6);
    moves->addWidget(prior_);
    moves->addWidget(position_);
    moves->addWidget(next_);
    moves->addSpacing(16);
    moves->addWidget(speak_);
    moves->addStretch(1);
    moves->addWidget(caption(QStringLiteral("朗读速度"), "sLabel3", this));
    moves->addWidget(speed_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    column->addLayout(top);
    column->addWidget(itemPanel_, 1);
    column->addLayout(moves);
    column->addWidget(unused_);
    panel_->setMinimumHeight(150);
    column->addWidget(panel_);
}

// A resize can leave the hint out of place, so it is hidden.
void TVoiceRepeatFrame::resizeEvent(QResizeEvent* event) {
    StudyFrame::resizeEvent(event);
    hint_->hide();
}

// ---- start and close ---------------------------------------------------------------------

void TVoiceRepeatFrame::StartFrame() {
    // setValue below emits valueChanged; with loading_ set, sTrackBar1Change returns instead of
    // writing the tempo back.
    loading_ = true;
    panel_->start();
    const int defLearn = context_.settings.readInteger(kSection, QStringLiteral("DefLearn"), 0);
    // Any stored value other than 1, including a missing key read as 0, starts on words.
    content_ = defLearn == 1 ? Text : Words;
    (content_ == Words ? words_ : text_)->setChecked(true);
    setLessonNames(MenuKind::Word, readLessonNames(context_.settings, *lessonSlot(MenuKind::Word),
                                                   defaultWordLesson()));
    setLessonNames(MenuKind::Sentence,
                   readLessonNames(context_.settings, *lessonSlot(MenuKind::Sentence),
                                   defaultSentenceLesson()));
    // Must follow setLessonNames, since it reads the lesson names just stored for the current
    // content.
    showSelection();
    random_->setChecked(context_.settings.readBool(kSection, QStringLiteral("RandomOrder"), true));
    speed_->setValue(context_.state.currentTempo());
    clearLabels();
    loading_ = false;
    // The table is filled by Timer1Timer only after StartFrame returns.
    timer1_.start();
    hint_->arm(context_.state.hintCounter());
}

// Stops a pending load before the recording and the playing clip are dropped.
void TVoiceRepeatFrame::closeFrame() {
    timer1_.stop();
    hint_->hide();
    panel_->discard();
    context_.clips.stop();
}

void TVoiceRepeatFrame::showSelection() {
    const LessonNames names = lesson(menuKind());
    lessonLabel_->setText(names.lesson);
    openBookDatabase(context_.dialogs, menuKind(), names.book);
}

// ---- loading and showing -----------------------------------------------------------------

void TVoiceRepeatFrame::clearLabels() {
    for (QLabel* l : {word_, roman_, chinese_}) l->clear();
}

void TVoiceRepeatFrame::Timer1Timer() {
    timer1_.stop();
    // loading_ stays set only during the load; it is cleared before showItem, which would
    // otherwise return early.
    loading_ = true;
    clearLabels();
    const LessonNames names = lesson(menuKind());
    WordTextLesson::load(
        table_, content_ == Words ? WordTextLesson::Content::Words : WordTextLesson::Content::Text,
        names.lesson, random_->isChecked(), StoreKeys::FieldKeys::from(context_.settings));
    loading_ = false;
    showItem();
}

void TVoiceRepeatFrame::showItem() {
    // The recording is discarded even when showItem returns during loading.
    clearLabels();
    // A recording always belongs to the item shown.
    panel_->discard();
    if (loading_) return;
    WorkingTable& t = table_;
    if (!t.isEmpty()) {
        if (content_ == Words) {
            word_->setText(t.text(QStringLiteral("DanCi")));
            roman_->setText(t.text(QStringLiteral("YinBiao")));
            const QString pos = t.text(QStringLiteral("CiXing"));
            const QString meaning = t.text(QStringLiteral("CiYi"));
            // A part of speech is bracketed before the meaning, so "n." and "libro" give "[n.]
            // libro"; with no part of speech only the meaning shows.
            chinese_->setText(pos.isEmpty()
                                  ? meaning
                                  : QStringLiteral("[") + pos + QStringLiteral("] ") + meaning);
        } else {
            // Text items have no romanization, so roman_ stays cleared.
            word_->setText(t.text(QStringLiteral("JuZi")));
            chinese_->setText(t.text(QStringLiteral("JuYi")));
        }
    }
    // recNo values below 1 are shown as 1; a record count of five on the third record reads "3/5".
    position_->setText(QString::number(std::max(1, t.recNo())) + QStringLiteral("/") +
                       QString::number(t.recordCount()));
    setMoveButtons();
    // Every item shown is spoken once; there is no repeat cycle.
    sSpeedButton11Click();
}

void TVoiceRepeatFrame::setMoveButtons() {
    const WorkingTable& t = table_;
    // On the first record prior is disabled, and on the last (recNo equal to recordCount) next is
    // disabled.
    prior_->setEnabled(t.recNo() > 1);
    next_->setEnabled(t.recNo() < t.recordCount());
}

void TVoiceRepeatFrame::sSpeedButton11Click() {
    const WorkingTable& t = table_;
    // An empty table passes an empty clip rather than reading a field.
    const QByteArray clip = t.isEmpty() ? QByteArray() : t.blob(QStringLiteral("Sound_Vq"));
    context_.clips.play(clip, false, context_.state.currentTempo(),
                        [this] { panel_->setSpectrumOn(false); });
}

// prior() reports false at the first record, and then the item shown and its recording are left
// alone.
void TVoiceRepeatFrame::sSpeedButton3Click() {
    if (!table_.prior()) return;
    showItem();
}

void TVoiceRepeatFrame::sSpeedButton4Click() {
    if (!table_.next()) return;
    showItem();
}

// ---- content, order, speed, lesson -------------------------------------------------------

void TVoiceRepeatFrame::sRadioButton1Click() {
    // Re-clicking the checked content does nothing; a real switch persists DefLearn, shows that
    // content's lesson, stops speech and reloads.
    if (loading_ || content_ == Words) return;
    content_ = Words;
    context_.settings.writeInteger(kSection, QStringLiteral("DefLearn"), 0);
    showSelection();
    context_.clips.stop();
    timer1_.start();
}

void TVoiceRepeatFrame::sRadioButton2Click() {
    if (loading_ || content_ == Text) return;
    content_ = Text;
    context_.settings.writeInteger(kSection, QStringLiteral("DefLearn"), 1);
    showSelection();
    context_.clips.stop();
    timer1_.start();
}

void TVoiceRepeatFrame::sCheckBox2Click() {
    if (loading_) return;
    context_.settings.writeBool(kSection, QStringLiteral("RandomOrder"), random_->isChecked());
    // Reloads so the new order applies from the first item.
    timer1_.start();
}

void TVoiceRepeatFrame::sTrackBar1Change() {
    if (loading_) return;
    // The tempo is written both to the shared state, which sSpeedButton11Click reads on each play,
    // and to settings.
    context_.state.setCurrentTempo(speed_->value());
    context_.settings.writeInteger(QStringLiteral("SystemSet"), QStringLiteral("VqTTSSpeed_A"),
                                   speed_->value());
}

// The caller is expected to have stored the picked lesson already; this only switches content if
// needed and reloads.
void TVoiceRepeatFrame::lessonPicked(MenuKind kind) {
    // A lesson of the other kind switches the content to it.
    if (kind != menuKind()) {
        content_ = kind == MenuKind::Word ? Words : Text;
        (content_ == Words ? words_ : text_)->setChecked(true);
        // The Content values 0 and 1 match the DefLearn encoding the radio handlers write.
        context_.settings.writeInteger(kSection, QStringLiteral("DefLearn"), int(content_));
    }
    showSelection();
    context_.clips.stop();
    timer1_.start();
}

bool TVoiceRepeatFrame::eventFilter(QObject* watched, QEvent* event) {
    // Only a mouse release on the lesson label is consumed; every other event goes to StudyFrame.
    if (watched == lessonLabel_ && event->type() == QEvent::MouseButtonRelease) {
        hint_->hide();
        context_.host.popupLessonMenu(menuKind(),
                                      static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return StudyFrame::eventFilter(watched, event);
}

// Forwards the hint timer tick to LessonHint.
void TVoiceRepeatFrame::Timer_HintTimer() {
    hint_->Timer_HintTimer();
}
