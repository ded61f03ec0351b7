/*
 * Runs the mini word window, a frameless always-on-top strip. Its two labels show the current
 * record of a working table, which is loaded from the word lesson named in the MiniWord section,
 * while a RepeatCycle plays the clips and steps through the table. Showing the window reads the
 * stored state, opens the book database, rebuilds the lesson menu and starts a load. The load runs
 * from a one-millisecond timer and then hands over to the cycle, and each scroll of the table
 * redraws the labels. Commands live in the popup menu that a press on the panel opens; the grip
 * drags the window instead. Closing stops playback, releases the catalogue workers and the table,
 * and then calls the returned callback.
 */
#include "shell/TMiniForm.h"

#include "components/BookDatabase.h"
#include "components/ClipRoutine.h"
#include "components/RepeatCycle.h"
#include "components/ShellState.h"
#include "components/WordLesson.h"
#include "core/Settings.h"
#include "shell/CatalogueMenus.h"
#include "store/StoreKeys.h"
#include "widgets/BalloonHint.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The same section is handed to the RepeatCycle and forms the lesson slot below, so every stored
// value of this window sits under it.
const QString kSection = QStringLiteral("MiniWord");
const LessonSlot kSlot{kSection, QString()};
// 3484708 in blue-green-red byte order.
const QString kTextColour = QStringLiteral("#242c35");

}  // namespace

TMiniForm::TMiniForm(Settings& settings, ShellState& state, ClipRoutine& clips, Dialogs& dialogs,
                     std::function<void()> returned)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      settings_(settings),
      state_(state),
      clips_(clips),
      dialogs_(dialogs),
      returned_(std::move(returned)),
      table_(WordLesson::tableName(WordLesson::Variant::Mini)),
      panel_(new QWidget),
      word_(new QLabel),
      meaning_(new QLabel),
      grip_(new QLabel(QStringLiteral("+"))),
      menu_(new QMenu(this)),
      catalogue_(new CatalogueMenus(
          [this](MenuKind kind) -> std::optional<LessonNames> {
              // Only the word menu gets lesson names; any other kind yields none. Because it
              // returns names_, a rebuild after lessonPicked shows the new choice.
              if (kind != MenuKind::Word) return std::nullopt;
              return names_;
          },
          this)),
      balloon_(new BalloonHint(this)) {
    setObjectName(QStringLiteral("MiniForm"));
    setWindowTitle(QStringLiteral("迷你窗口"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    grip_->setObjectName(QStringLiteral("sPanel2"));
    grip_->setFixedWidth(13);
    grip_->setAlignment(Qt::AlignCenter);
    grip_->setCursor(Qt::SizeAllCursor);
    grip_->setToolTip(QStringLiteral("按住拖动窗口"));
    grip_->setStyleSheet(QStringLiteral("background: #9fb6c8; color: #24303c; font-weight: bold;"));
    panel_->setObjectName(QStringLiteral("MinisPanel"));
    panel_->setFixedHeight(68);
    panel_->setMinimumWidth(592);
    panel_->setAttribute(Qt::WA_StyledBackground);
    panel_->setStyleSheet(QStringLiteral(
        "#MinisPanel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f8fb, "
        "stop:1 #d5e1ea); border: 1px solid #8fa7ba; }"));
    auto* texts = new QVBoxLayout(panel_);
    texts->setContentsMargins(12, 4, 12, 4);
    texts->setSpacing(2);
    word_->setObjectName(QStringLiteral("LearnDisp_Label"));
    meaning_->setObjectName(QStringLiteral("ChineseDisp_Label"));
    QFont spanish(QStringLiteral("Tahoma"));
    spanish.setPixelSize(19);
    word_->setFont(spanish);
    QFont chinese(QStringLiteral("宋体"));
    chinese.setPixelSize(16);
    meaning_->setFont(chinese);
    for (QLabel* l : {word_, meaning_}) {
        l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kTextColour));
        l->setAlignment(Qt::AlignCenter);
        // The labels and the panel are filtered, so a press anywhere on the text opens the popup
        // menu instead of reaching the label.
        l->installEventFilter(this);
        texts->addWidget(l);
    }
    panel_->installEventFilter(this);
    grip_->installEventFilter(this);
    row->addWidget(grip_);
    row->addWidget(panel_, 1);

    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setSingleShot(true);
    // A one-millisecond single shot moves the table load to the next pass of the event loop. This
    // lets the cleared labels be drawn first and lets startLoad return at once.
    timer1_.setInterval(1);
    timerHint_.setObjectName(QStringLiteral("Timer_Hint"));
    timerHint_.setSingleShot(true);
    // The menu hint comes two seconds after showing, and only when the shared hint counter is
    // above zero.
    timerHint_.setInterval(2000);
    connect(&timer1_, &QTimer::timeout, this, &TMiniForm::Timer1Timer);
    connect(&timerHint_, &QTimer::timeout, this, &TMiniForm::Timer_HintTimer);

    // The window always loops: after the last word comes the first, whatever LoopSpeak says.
    cycle_ = new RepeatCycle(
        this, settings_, state_, kSection, {1, 1, 2},
        {[this](int voice) { return speak(voice); }, [] { return false; },
         [this] {
             // Stepping past the last record wraps to the first, which is what keeps the reading
             // endless.
             if (!table_.next()) table_.first();
         },
         [this] { table_.first(); }, [this] { M_StopClick(); }, [] { return true; }});
    // Playback-done notices for module 6, the number set in showEvent, go to the cycle. The
    // destructor removes the handler because it captures this.
    state_.setPlaybackHandler(6, [this] { cycle_->playbackDone(); });
    // Every move of the table, whether from the cycle or from a load, redraws the two labels.
    connect(&table_, &WorkingTable::afterScroll, this, &TMiniForm::showRecord);
    buildMenu();
    catalogue_->setFullScreenMenu(menu_);
    connect(catalogue_, &CatalogueMenus::lessonPicked, this,
            [this](MenuKind kind, const LessonPick& pick) {
                if (kind == MenuKind::Word) lessonPicked(pick);
            });
}

TMiniForm::~TMiniForm() {
    // The handler goes first, so no playback-done can reach a cycle being destroyed. Then the
    // catalogue workers are awaited before its grafts are taken out of the popup.
    state_.clearPlaybackHandler(6);
    catalogue_->waitForWorkers();
    catalogue_->detachGrafts();
}

void TMiniForm::buildMenu() {
    menu_->setObjectName(QStringLiteral("MiniForm_PopupMenu"));
    // Each action gets an object name so that item() can find it again, including inside the two
    // submenus.
    const auto add = [](QMenu* menu, const char* name, const char* caption, bool checkable) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        a->setCheckable(checkable);
        return a;
    };
    connect(add(menu_, "M_AutoPlay", "自动播放", false), &QAction::triggered, this,
            &TMiniForm::M_AutoPlayClick);
    connect(add(menu_, "M_Stop", "停止播放", false), &QAction::triggered, this,
            &TMiniForm::M_StopClick);
    menu_->addSeparator()->setObjectName(QStringLiteral("N3"));
    // "选择课程" is put here (position 3) when the lesson menu is built.
    connect(add(menu_, "M_RandomOrder", "随机顺序", true), &QAction::triggered, this,
            &TMiniForm::M_RandomOrderClick);
    connect(add(menu_, "M_SpeakChinese", "汉语发音", true), &QAction::triggered, this,
            &TMiniForm::M_SpeakChineseClick);
    connect(add(menu_, "M_Mute", "关闭发音", true), &QAction::triggered, this,
            &TMiniForm::M_MuteClick);
    QMenu* times = menu_->addMenu(QStringLiteral("发音次数"));
    times->menuAction()->setObjectName(QStringLiteral("N5"));
    connect(add(times, "M_Timers_Add", "增加一次", false), &QAction::triggered, this,
            &TMiniForm::M_Timers_AddClick);
    connect(add(times, "M_Timers_Dec", "减少一次", false), &QAction::triggered, this,
            &TMiniForm::M_Timers_DecClick);
    times->addSeparator();
    // menuOpening rewrites this caption each time the menu opens, so the [1] is only the starting
    // text.
    add(times, "M_Timers", "发音次数[1]", false);
    QMenu* pause = menu_->addMenu(QStringLiteral("间隔时间"));
    pause->menuAction()->setObjectName(QStringLiteral("N8"));
    connect(add(pause, "M_JGTimer_Add", "增加一秒", false), &QAction::triggered, this,
            &TMiniForm::M_JGTimer_AddClick);
    connect(add(pause, "M_JGTimer_Dec", "减少一秒", false), &QAction::triggered, this,
            &TMiniForm::M_JGTimer_DecClick);
    pause->addSeparator();
    add(pause, "M_JGTimer", "间隔时间[1]", false);
    menu_->addSeparator()->setObjectName(QStringLiteral("N15"));
    connect(add(menu_, "M_Return", "返    回", false), &QAction::triggered, this,
            &TMiniForm::M_ReturnClick);
    connect(menu_, &QMenu::aboutToShow, this, &TMiniForm::menuOpening);
}

QAction* TMiniForm::item(const QString& name) const {
    // The search is recursive because the count entries live in submenus; an unknown name gives
    // null.
    return menu_->findChild<QAction*>(name, Qt::FindChildrenRecursively);
}

QTimer* TMiniForm::timer(const QString& name) {
    if (name == timer1_.objectName()) return &timer1_;
    if (name == timerHint_.objectName()) return &timerHint_;
    // After its own two timers it tries the cycle's three timers, and gives null for any other
    // name.
    for (int n = 1; n <= 3; ++n)
        if (cycle_->timer(n)->objectName() == name) return cycle_->timer(n);
    return nullptr;
}

int TMiniForm::stored(const char* key, int defaultValue) const {
    return settings_.readInteger(kSection, QLatin1String(key), defaultValue);
}

void TMiniForm::open() {
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The strip is centred across the primary screen and set against its top edge. For
        // example, a 1920-wide screen and a 605-wide strip (13 grip + 592 panel) give x = left +
        // qRound(657.5) = left + 658.
        move(area.left() + qRound((area.width() - width()) / 2.0), area.top());
    }
    show();
    raise();
}

void TMiniForm::readState() {
    // Reloads the lesson names and the three switches from settings, overwriting the in-memory
    // values. The defaults are random on, Chinese on and mute off.
    names_ = readLessonNames(settings_, kSlot, defaultWordLesson());
    random_ = settings_.readBool(kSection, "RandomOrder", true);
    speakChinese_ = settings_.readBool(kSection, "SpeakChinese", true);
    mute_ = settings_.readBool(kSection, "Mute", false);
}

void TMiniForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The module number is set and the settings read before the lesson's book database opens. Only
    // then is the menu rebuilt and the load started.
    state_.setCurrentModule(6);
    readState();
    openBookDatabase(dialogs_, MenuKind::Word, names_.book);
    catalogue_->rebuild(MenuKind::Word);
    startLoad();
    if (state_.hintCounter() > 0) timerHint_.start();
}

void TMiniForm::startLoad() {
    clearLabels();
    // Auto-play is switched on before the deferred load, so that Timer1Timer goes on into the
    // cycle.
    state_.setAutoPlay(true);
    timer1_.start();
}

void TMiniForm::clearLabels() {
    word_->clear();
    meaning_->clear();
}

void TMiniForm::Timer1Timer() {
    timer1_.stop();
    // Fills the table with the lesson's words, shuffled when random_ is set, and returns how many
    // there are.
    const int words = WordLesson::load(table_, names_.lesson, random_, WordLesson::Variant::Mini,
                                       StoreKeys::FieldKeys::from(settings_));
    showRecord();
    // An empty lesson would wait for a clip that never comes: reading stops, "无" shows.
    if (words == 0) {
        M_StopClick();
        return;
    }
    // Auto-play may have been switched off elsewhere before the timeout; in that case the first
    // word just stays shown.
    if (!state_.autoPlay()) return;
    cycle_->start();
}

void TMiniForm::showRecord() {
    // A closed or empty table shows "无" and no meaning line.
    if (!table_.isOpen() || table_.isEmpty()) {
        word_->setText(QStringLiteral("无"));
        meaning_->clear();
        return;
    }
    word_->setText(table_.text("DanCi"));
    meaning_->setText(WordLesson::meaningText(table_.value("CiXing"), table_.value("CiYi"), false));
}

bool TMiniForm::speak(int voice) {
    // With no records there is nothing to play, so the cycle is told that no clip started. Voice 0
    // picks the Sound_Vq field and any other value picks Sound_Chi; mute_ and the shared tempo are
    // passed through.
    if (table_.isEmpty()) return false;
    return clips_.play(table_.blob(voice == 0 ? "Sound_Vq" : "Sound_Chi"), mute_,
                       state_.currentTempo());
}

void TMiniForm::M_AutoPlayClick() {
    // Reads the settings again, so a lesson or order stored elsewhere is used, and then reloads
    // from the start.
    readState();
    startLoad();
}

void TMiniForm::M_StopClick() {
    state_.setAutoPlay(false);
    timer1_.stop();
    cycle_->stop();
}

void TMiniForm::M_RandomOrderClick() {
    // The check state is read first because a checkable action has already toggled it when
    // triggered. After storing it, the labels clear but nothing reloads until 自动播放 is chosen.
    const bool random = item("M_RandomOrder")->isChecked();
    M_StopClick();
    settings_.writeBool(kSection, "RandomOrder", random);
    readState();
    clearLabels();
}

void TMiniForm::M_SpeakChineseClick() {
    speakChinese_ = item("M_SpeakChinese")->isChecked();
    settings_.writeBool(kSection, "SpeakChinese", speakChinese_);
}

void TMiniForm::M_MuteClick() {
    mute_ = item("M_Mute")->isChecked();
}

void TMiniForm::M_Timers_AddClick() {
    settings_.writeInteger(kSection, "VqSpeakCiShu", stored("VqSpeakCiShu", 1) + 1);
}

void TMiniForm::M_Timers_DecClick() {
    const int n = stored("VqSpeakCiShu", 1);
    // The count never goes below 1: with n = 1 nothing is written, which matches the greyed 减少一次
    // entry in menuOpening.
    if (n >= 2) settings_.writeInteger(kSection, "VqSpeakCiShu", n - 1);
}

void TMiniForm::M_JGTimer_AddClick() {
    settings_.writeInteger(kSection, "JGTime", stored("JGTime", 1) + 1);
}

void TMiniForm::M_JGTimer_DecClick() {
    const int t = stored("JGTime", 1);
    // The pause has the same floor: 2 becomes 1, and 1 stays 1.
    if (t >= 2) settings_.writeInteger(kSection, "JGTime", t - 1);
}

void TMiniForm::menuOpening() {
    // Play and stop are offered by turns, following the shared auto-play flag.
    item("M_AutoPlay")->setEnabled(!state_.autoPlay());
    item("M_Stop")->setEnabled(state_.autoPlay());
    item("M_RandomOrder")->setChecked(random_);
    item("M_SpeakChinese")->setChecked(speakChinese_);
    item("M_Mute")->setChecked(mute_);
    const int n = stored("VqSpeakCiShu", 1);
    const int t = stored("JGTime", 1);
    item("M_Timers")->setText(QStringLiteral("发音次数[%1]").arg(n));
    item("M_JGTimer")->setText(QStringLiteral("间隔时间[%1]").arg(t));
    item("M_Timers_Dec")->setEnabled(n >= 2);
    item("M_JGTimer_Dec")->setEnabled(t >= 2);
}

void TMiniForm::lessonPicked(const LessonPick& pick) {
    // A pick without a lesson name changes nothing.
    if (pick.names.lesson.isEmpty()) return;
    names_ = pick.names;
    // The book database opens before the keys are stored and the load starts. The menu is rebuilt
    // last, from the new names_.
    openBookDatabase(dialogs_, MenuKind::Word, names_.book);
    writeLessonKeys(settings_, kSlot, pick);
    startLoad();
    catalogue_->rebuild(MenuKind::Word);
}

void TMiniForm::Timer_HintTimer() {
    timerHint_.stop();
    // The two seconds may end after the window has closed; in that case no hint shows.
    if (!isVisible()) return;
    const QPoint at = panel_->mapToGlobal(
        QPoint(qRound(panel_->width() * 5.0 / 7.0), qRound(panel_->height() / 3.0)));
    balloon_->showAt(at, QStringLiteral("点击这里，有选择菜单！"));
}

void TMiniForm::releaseDatabases() {
    // The workers are awaited before the table closes, so none is still running while the library
    // is replaced.
    catalogue_->waitForWorkers();
    table_.close();
}

void TMiniForm::closeEvent(QCloseEvent* event) {
    // Playback stops and the catalogue is released before the table closes. The returned callback
    // runs last, once the widget has handled its close.
    balloon_->hide();
    M_StopClick();
    timerHint_.stop();
    catalogue_->waitForWorkers();
    catalogue_->detachGrafts();
    table_.close();
    QWidget::closeEvent(event);
    // The clip playing now plays to its end; its playback-done goes to the module shown.
    if (returned_) returned_();
}

bool TMiniForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(watched, event);
    auto* press = static_cast<QMouseEvent*>(event);
    if (watched == grip_) {
        // A left press on the grip hands the drag to the window system. A press with any other
        // button on the grip is swallowed.
        if (press->button() == Qt::LeftButton && windowHandle()) windowHandle()->startSystemMove();
        return true;
    }
    // A press with any button on the panel or a label opens the popup at the cursor.
    menu_->popup(press->globalPosition().toPoint());
    return true;
}
