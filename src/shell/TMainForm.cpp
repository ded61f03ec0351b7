/*
 * Builds and runs the main window: a work area that shows either the first page or one study
 * frame, a six-group navigation bar beside it, and a status bar with skin dots, study time, the
 * due-review count and home, backup and restore buttons. Navigation items and first-page choices
 * both lead to openModule, which replaces current_ with a frame made by FrameRegistry, while
 * closeFrame takes a frame down and releases its databases. Four named timers drive the clock
 * label, the first-page tip, the delayed group-button press and the F12 return. The review counter
 * and clip maker start after the first paint, or one second after the first show, whichever comes
 * first.
 */
#include "shell/TMainForm.h"

#include "audio/Player.h"
#include "components/BookDatabase.h"
#include "components/ClipRoutine.h"
#include "components/FullScreenHost.h"
#include "components/ShellState.h"
#include "components/UserClipMaker.h"
#include "core/Clock.h"
#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "review/ReviewRecorder.h"
#include "shell/CatalogueMenus.h"
#include "shell/FirstPage.h"
#include "shell/GrammarWindow.h"
#include "shell/HelpViewer.h"
#include "shell/ReviewDueCount.h"
#include "shell/TAboutForm.h"
#include "shell/TBarFrame.h"
#include "shell/TFullScreenForm.h"
#include "shell/TMiniForm.h"
#include "shell/TSystemSetForm.h"
#include "shell/UserDataBackup.h"
#include "shell/UserWordSaver.h"
#include "store/Databases.h"
#include "widgets/BalloonHint.h"
#include "widgets/NavigationBar.h"
#include "widgets/SkinManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>
#include <utility>

namespace {

// Tip given to navigation items that end up disabled; only Act::Frame entries whose module
// FrameRegistry lacks are disabled.
const QString kNotReady = QStringLiteral("此功能正在制作中，暂不能使用");
// The review count and the clip maker's worker wait for the window's first drawing: on two busy
// cores they would take its time.
constexpr int kWorkersAtTheLatestMs = 1000;

// What a navigation entry does when clicked; None leaves the item without an action.
enum class Act { Frame, Mini, Settings, None, Help, About, Home, Feedback };
// One row of the navigation table: group indexes kGroupTitles, module is read only for Act::Frame,
// and visible and radio pass straight into the TBarFrame item.
struct NavEntry {
    int group;
    const char* caption;
    Act act;
    int module;
    bool visible;
    bool radio;
};
// Order inside a group is the button index that TBarFrame::press receives, so kButtonOf in
// ButtonClickTimerTimer depends on it: first-page choice 6 presses index 4 of group 1, the fifth
// row of that group.
constexpr NavEntry kNavigation[] = {
    {0, "西语语音", Act::Frame, Shell::VoiceFrame1, true, true},
    {0, "西语字母", Act::Frame, Shell::VoiceFrame2, true, true},
    {0, "西语音标", Act::Frame, Shell::VoiceFrame3, true, true},
    {1, "单词初记", Act::Frame, Shell::WordFrame01, true, true},
    {1, "单词复习", Act::Frame, Shell::WordFrame02, true, true},
    {1, "迷你单词", Act::Mini, Shell::MiniWord, true, true},
    {1, "朗读句子", Act::Frame, Shell::TextFrame01, true, true},
    {1, "今日复习", Act::Frame, Shell::ReviewFrame, true, true},
    {1, "学习统计", Act::Frame, Shell::StatsFrame, true, true},
    {2, "语音复读", Act::Frame, Shell::VoiceRepeatFrame, true, true},
    {2, "MP3制作", Act::Frame, Shell::VoiceOutFrame, true, true},
    {2, "阅读翻译", Act::Frame, Shell::ReadTranFrame, true, true},
    {2, "语法学习", Act::Frame, Shell::GrammarFrame, true, true},
    {3, "单词拆图", Act::Frame, Shell::GameFrame1, true, true},
    {3, "单词连线", Act::Frame, Shell::GameFrame2, true, true},
    {3, "单词打字", Act::None, 0, false, true},
    {4, "系统设置", Act::Settings, 0, true, false},
    {4, "软件升级", Act::None, 0, true, false},
    {4, "用户单词", Act::Frame, Shell::UserWordFrame, true, true},
    {4, "用户句子", Act::Frame, Shell::UserSentenceFrame, true, true},
    {5, "软件帮助", Act::Help, 0, true, true},
    {5, "关    于", Act::About, 0, true, true},
    {5, "软件主页", Act::Home, 0, true, true},
    {5, "用户反馈", Act::Feedback, 0, true, true},
};
// Indexed by NavEntry::group; buildNavigation makes exactly these six groups, and the constructor
// then replaces the title of group 0.
const char* kGroupTitles[] = {"外语发音", "单词句子", "语音工具",
                              "单词游戏", "系统设置", "软件帮助"};

// The shell's own databases, released with a frame's (the frames' books) at every frame close.
const char* kReleased[] = {"Foreign_Voice", "Menu_Data",     "User_Data",
                           "Grammar",       "Resource_Data", "VoicesName"};

// Names a member timer so timer(name) can find it and sets its interval and mode; it does not
// start the timer.
void setupTimer(QTimer& t, const char* name, int ms, bool singleShot) {
    t.setObjectName(QLatin1String(name));
    t.setInterval(ms);
    t.setSingleShot(singleShot);
}

}  // namespace

// context_ bundles the hub's services and this window for the frames; the catalogue's lesson query
// yields nullopt while no frame is open or the open frame has no slot for that menu kind.
TMainForm::TMainForm(TAboutForm& hub, QWidget* parent)
    : QMainWindow(parent),
      hub_(hub),
      context_{hub.settings(),
               hub.SoundPlay(),
               hub.SoundRecorder(),
               Dialogs::instance(),
               hub.clips(),
               hub.state(),
               *this},
      review_(std::make_unique<review::ReviewRecorder>("User_Data", hub.settings())),
      reviewDue_(new ReviewDueCount(
          "User_Data", [] { return QDateTime::currentSecsSinceEpoch(); }, this)),
      nav_(new NavigationBar),
      workArea_(new QWidget),
      firstPage_(new FirstPage(workArea_)),
      balloon_(new BalloonHint(this)),
      catalogue_(new CatalogueMenus(
          [this](MenuKind kind) -> std::optional<LessonNames> {
              if (!current_ || !current_->lessonSlot(kind)) return std::nullopt;
              return current_->lesson(kind);
          },
          this)),
      userWordMenu_(new QMenu(this)) {
    setObjectName(QStringLiteral("MainForm"));
    // Made in the body because context_.userClips points to it and buildStatusBar below connects
    // to its progress signal, so it must exist first.
    userClips_ = std::make_unique<UserClipMaker>(QStringLiteral("User_Data"),
                                                 StoreKeys::FieldKeys::from(hub.settings()));
    context_.userClips = userClips_.get();
    // The lesson databases are bound here and opened when first used.
    auto& db = Databases::instance();
    db.bind("Foreign_Voice", "data\\VoiceDB.dat", Databases::Access::ReadOnly);
    db.bind("Menu_Data", "data\\m_Data.dat", Databases::Access::ReadOnly);
    db.bind("User_Data", "data\\u_Data.dat", Databases::Access::ReadWrite);
    db.bind("Grammar", "data\\GData.dat", Databases::Access::ReadOnly);
    db.bind("Resource_Data", "data\\Resource.dat", Databases::Access::ReadOnly);
    db.bind("UnFinishedDB", "data\\TempDB.dat", Databases::Access::Create, false);

    Settings& settings = hub_.settings();
    // Hint_TS counts down by one per start until it reaches zero; the state gets the value read
    // before the decrement, e.g. stored 3 gives the state 3 and writes back 2.
    const int hint = settings.readInteger("SystemSet", "Hint_TS", 0);
    hub_.state().setHintCounter(hint);
    if (hint > 0) settings.writeInteger("SystemSet", "Hint_TS", hint - 1);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // On a screen narrower than 768 pixels the minimum height falls to 600; the starting size is
    // 1010x700 either way.
    const bool narrow = screen && screen->size().width() < 768;
    setMinimumSize(1010, narrow ? 600 : 700);
    resize(1010, 700);

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    workArea_->setObjectName(QStringLiteral("WorkAreaPan"));
    // The filter sees the work area's resizes, which re-place the frame and the first page in
    // eventFilter.
    workArea_->installEventFilter(this);
    nav_->setObjectName(QStringLiteral("sFrameLookBar1"));
    nav_->setFixedWidth(188);
    row->addWidget(workArea_, 1);
    row->addWidget(nav_);
    setCentralWidget(central);

    buildNavigation();
    nav_->setGroupTitle(0, QStringLiteral("西语发音"));
    buildStatusBar();

    userWordMenu_->setObjectName(QStringLiteral("UserWord_Menu"));
    QAction* manage = userWordMenu_->addAction(QStringLiteral("用户单词管理"));
    manage->setObjectName(QStringLiteral("UserWordManage"));
    // Worked out on every show: the management entry is disabled only while the open frame's
    // traits set userWordMenu; with no frame it stays enabled.
    connect(userWordMenu_, &QMenu::aboutToShow, this,
            [this, manage] { manage->setEnabled(!current_ || !traitsOf(current_).userWordMenu); });
    userWordMenu_->addSeparator();
    catalogue_->setUserWordHost(userWordMenu_);
    connect(catalogue_, &CatalogueMenus::lessonPicked, this, &TMainForm::onLessonPicked);
    connect(catalogue_, &CatalogueMenus::userGroupPicked, this, &TMainForm::onUserGroupPicked);
    connect(firstPage_, &FirstPage::chosen, this, &TMainForm::firstPageChoice);
    connect(firstPage_, &FirstPage::homeRequested, this, &TMainForm::openHomePage);
    connect(firstPage_, &FirstPage::feedbackRequested, this, &TMainForm::writeFeedback);
    connect(firstPage_, &FirstPage::helpRequested, this, [this] { openHelp(); });
    context_.review = review_.get();
    // A recorded review triggers a recount, and each new count updates both the status label and
    // the first page.
    connect(review_.get(), &review::ReviewRecorder::changed, reviewDue_, &ReviewDueCount::refresh);
    connect(reviewDue_, &ReviewDueCount::changed, this, [this](int n) {
        reviewLabel_->setText(ReviewDueCount::caption(n));
        firstPage_->setReviewDue(n);
    });
    // The first page's review request is choice 6, which presses the review entry of group 1.
    connect(firstPage_, &FirstPage::reviewRequested, this, [this] { firstPageChoice(6); });

    // Timer_JS repeats every 100 ms; the other three fire once per start.
    setupTimer(timerJS_, "Timer_JS", 100, false);
    setupTimer(firstPageTSTimer_, "FirstPageTS_Timer", 1000, true);
    setupTimer(buttonClickTimer_, "ButtonClickTimer", 100, true);
    setupTimer(timer1_, "Timer1", 200, true);
    connect(&timerJS_, &QTimer::timeout, this, &TMainForm::Timer_JSTimer);
    connect(&firstPageTSTimer_, &QTimer::timeout, this, &TMainForm::FirstPageTS_TimerTimer);
    connect(&buttonClickTimer_, &QTimer::timeout, this, &TMainForm::ButtonClickTimerTimer);
    // Timer1 returns to the first page; F12 only starts it, so the return runs 200 ms later,
    // outside the key event.
    connect(&timer1_, &QTimer::timeout, this, &TMainForm::FirstPage_SpeedButtonClick);
    connect(&SkinManager::instance(), &SkinManager::changed, this, [this](int scheme) {
        firstPage_->setTitleShadow(SkinManager::titleShadowColor(scheme));
    });
    // Application-wide, so keys reach handleKey before the focused child; the destructor removes
    // it first.
    qApp->installEventFilter(this);
    hub_.setCentreOver(workArea_);
    // The first hook, the only one given, is releaseUserLibrary, which closes everything that
    // holds the user library open.
    backups_ = std::make_unique<UserDataBackup>(
        settings, Dialogs::instance(),
        UserDataBackup::Hooks{[this] { releaseUserLibrary(); }, {}, {}});
}

// The filter goes first so no event reaches a half-destroyed window; catalogue workers are joined
// before the frames close and release databases; the full-screen form has no parent, so it is
// deleted here.
TMainForm::~TMainForm() {
    qApp->removeEventFilter(this);
    mini_.reset();
    catalogue_->waitForWorkers();
    closeFrame(previous_);
    closeFrame(current_);
    catalogue_->detachGrafts();
    delete fullScreen_;
}

void TMainForm::popupLessonMenu(MenuKind kind, const QPoint& globalPos) {
    catalogue_->popup(kind, globalPos);
}

void TMainForm::popupUserWordMenu(QWidget* below) {
    // Popup anchored at the bottom-left corner of below, in global coordinates.
    userWordMenu_->popup(below->mapToGlobal(QPoint(0, below->height())));
}

TFullScreenForm* TMainForm::fullScreenForm() {
    // Made when a frame first asks for it, not with the first page; then only shown and hidden.
    // Its host is the frame showing when that frame feeds it.
    if (!fullScreen_) {
        // No parent, so it is a top-level window owned by this class. The host lambda reads
        // current_ on every call, so it follows frame changes and gives nullptr while the first
        // page shows.
        fullScreen_ = new TFullScreenForm(hub_.state(), [this]() -> FullScreenHost* {
            return current_ ? current_->fullScreenHost() : nullptr;
        });
        // The catalogue receives the full-screen popup menu once, when the form is made.
        catalogue_->setFullScreenMenu(fullScreen_->popupMenu());
    }
    return fullScreen_;
}

FullScreenWindow* TMainForm::fullScreen() {
    return fullScreenForm();
}

// Looks the four member timers up by the names setupTimer gave them; unknown names give nullptr.
QTimer* TMainForm::timer(const QString& name) {
    for (QTimer* t : {&timerJS_, &firstPageTSTimer_, &buttonClickTimer_, &timer1_})
        if (t->objectName() == name) return t;
    return nullptr;
}

void TMainForm::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sStatusBar1"));
    bar->setFixedHeight(30);
    bar->setSizeGripEnabled(false);
    // The panels share one row of the bar's own spacing: the bar lays itself out again for
    // every widget added to it, once is enough.
    auto* panels = new QWidget;
    auto* row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Fixes each panel's width and appends it to the shared row: 210, 172, 125, 110, then 80, 80
    // and 50 for the buttons.
    const auto panel = [row](QWidget* w, int width) {
        w->setFixedWidth(width);
        row->addWidget(w);
    };
    const QString greeting = QStringLiteral("欢迎使用Vocalo西班牙语学习软件");
    auto* welcome = new QLabel(greeting);
    welcome->setObjectName(QStringLiteral("StatusWelcome"));
    panel(welcome, 210);
    // While the learner's entries are being said, the greeting gives way to how far it got.
    connect(userClips_.get(), &UserClipMaker::progress, welcome,
            [welcome, greeting](int done, int total) {
                // A total of zero restores the greeting; progress(3, 10) shows 3/10.
                welcome->setText(
                    total > 0 ? QStringLiteral("正在生成用户词句语音：%1/%2").arg(done).arg(total)
                              : greeting);
            });

    auto* skins = new QWidget;
    auto* skinRow = new QHBoxLayout(skins);
    skinRow->setContentsMargins(2, 0, 2, 0);
    skinRow->setSpacing(2);
    auto* skinLabel = new QLabel(QStringLiteral("肤色："));
    // The label keeps its whole text (colon included); the five dots share the rest.
    skinLabel->setMinimumWidth(skinLabel->sizeHint().width());
    skinRow->addWidget(skinLabel);
    const QRgb colours[] = {0x80A4BD, 0xCD7AAC, 0x9ACD72, 0xA76FCF,
                            0xCC9900};  // RGB of the BGR values
    // One dot per scheme, named sSpeedButton10 upward; colours has five entries, so kSchemes must
    // not exceed five.
    for (int i = 0; i < SkinManager::kSchemes; ++i) {
        auto* b = new QToolButton;
        b->setObjectName(QStringLiteral("sSpeedButton%1").arg(10 + i));
        b->setText(QStringLiteral("●"));
        b->setToolTip(QStringLiteral("肤色"));
        b->setAutoRaise(true);
        // A palette and a font, not a style sheet: five style sheets cost the first show more
        // than the rest of the status bar.
        QPalette colour = b->palette();
        colour.setColor(QPalette::ButtonText, QColor::fromRgb(colours[i]));
        b->setPalette(colour);
        QFont dot = b->font();
        dot.setPixelSize(16);
        b->setFont(dot);
        b->setFixedWidth(22);
        // The loop index is the scheme number handed to skinButtonClick.
        connect(b, &QToolButton::clicked, this, [this, i] { skinButtonClick(i); });
        skinRow->addWidget(b);
    }
    panel(skins, 172);

    // Starts at zero seconds; Timer_JSTimer rewrites it every tick.
    timeLabel_ = new QLabel(TextHelpers::studyTime(0));
    timeLabel_->setObjectName(QStringLiteral("StatusTime"));
    panel(timeLabel_, 125);
    reviewLabel_ = new QLabel(ReviewDueCount::caption(0));
    reviewLabel_->setObjectName(QStringLiteral("StatusReview"));
    panel(reviewLabel_, 110);

    // Makes an auto-raised button from UTF-8 caption and tip and places it through panel with the
    // given width.
    const auto button = [this, panel](const char* name, const char* caption, const char* tip,
                                      int width) {
        auto* b = new QToolButton;
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(caption));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAutoRaise(true);
        panel(b, width);
        return b;
    };
    firstPageButton_ = button("FirstPage_SpeedButton", "首页[F12]", "返回首页", 80);
    connect(firstPageButton_, &QToolButton::clicked, this, &TMainForm::FirstPage_SpeedButtonClick);
    connect(button("Backups_SpeedButton", "备份", "备份用户单词与句子", 80), &QToolButton::clicked,
            this, &TMainForm::Backups_SpeedButtonClick);
    connect(button("Restore_SpeedButton", "恢复", "恢复用户单词与句子", 50), &QToolButton::clicked,
            this, &TMainForm::Restore_SpeedButtonClick);
    bar->addWidget(panels);
}

void TMainForm::buildNavigation() {
    // Each group's content comes from a factory that calls makeGroup with that group's index and
    // the parent the bar supplies.
    for (int g = 0; g < 6; ++g)
        nav_->addGroup(QString::fromUtf8(kGroupTitles[g]),
                       [this, g](QWidget* parent) { return makeGroup(g, parent); });
    // Clicking a title clears any pending first-page choice, so the next groupOpened press finds
    // choice 0 and presses nothing.
    connect(nav_, &NavigationBar::titleClicked, this, [this](int) { firstPageChoice_ = 0; });
    // Opening group 4 hides the balloon and returns to the first page if a frame is open. Every
    // opening starts the 100 ms timer, so a pending first-page choice presses its button once the
    // group's content exists.
    connect(nav_, &NavigationBar::groupOpened, this, [this](int index, QWidget* content) {
        openGroup_ = index;
        groupFrame_ = qobject_cast<TBarFrame*>(content);
        if (index == 4) {
            balloon_->hide();
            if (current_) FirstPage_SpeedButtonClick();
        }
        buttonClickTimer_.start();
    });
}

QWidget* TMainForm::makeGroup(int group, QWidget* parent) {
    QList<TBarFrame::Item> items;
    for (const NavEntry& e : kNavigation) {
        if (e.group != group) continue;
        // enabled starts true; only Frame entries can turn it off, and they keep their action even
        // when disabled.
        TBarFrame::Item item{QString::fromUtf8(e.caption), {}, e.radio, true, {}, e.visible};
        switch (e.act) {
            case Act::Frame: {
                const int module = e.module;
                item.enabled = FrameRegistry::has(module);
                item.action = [this, module] { openModule(module); };
                break;
            }
            case Act::Mini:
                item.action = [this] { openMini(); };
                break;
            case Act::Settings:
                item.action = [this] { showSettings(); };
                break;
            case Act::None:
                break;
            case Act::Help:
                item.action = [this] { openHelp(); };
                break;
            case Act::About:
                item.action = [this] { showAbout(); };
                break;
            case Act::Home:
                item.action = [this] { openHomePage(); };
                break;
            case Act::Feedback:
                item.action = [this] { writeFeedback(); };
                break;
        }
        if (!item.enabled) item.tip = kNotReady;
        items << item;
    }
    return new TBarFrame(group, items, parent);
}

// ---- frames -------------------------------------------------------------------------------

void TMainForm::openModule(int module) {
    studyTime_.flush();  // a frame opened now sees today's minutes
    // The old frame is moved to previous_ and closed before the new one is made, so two frames
    // never exist at once and its databases are released first. A failed create leaves current_
    // null and the module unset.
    if (current_) {
        previous_ = current_;
        current_ = nullptr;
        closeFrame(previous_);
    }
    current_ = FrameRegistry::create(module, context_, workArea_);
    if (!current_) return;
    placeFrame();
    hub_.state().setCurrentModule(module);
}

FrameTraits TMainForm::traitsOf(const StudyFrame* frame) const {
    return FrameRegistry::traits(frame->module());
}

void TMainForm::applyBounds() {
    if (!current_) return;
    const int w = workArea_->width(), h = workArea_->height();
    // Example: area 900x700 with a fixed 800x600 frame; 900 >= 811 and 700 > 610, so the frame
    // sits at (50, 50). Otherwise it fills the area inside a 5-pixel margin.
    const std::optional<QSize> fixed = traitsOf(current_).fixedSize;
    // A fixed-size frame keeps its size, centred, where the area has room and a margin for it.
    if (fixed && w >= fixed->width() + 11 && h > fixed->height() + 10) {
        current_->setGeometry(qRound((w - fixed->width()) / 2.0),
                              qRound((h - fixed->height()) / 2.0), fixed->width(), fixed->height());
    } else {
        current_->setGeometry(5, 5, w - 10, h - 10);
    }
}

void TMainForm::placeFrame() {
    if (!current_) return;
    firstPage_->hide();
    // Starts the one-second wait before the first-page tip may appear.
    firstPageTSTimer_.start();
    // Kept hidden while sized; previous_ was already emptied by openModule there, so closing it
    // again does nothing.
    current_->hide();
    applyBounds();
    closeFrame(previous_);
    // A short fade-in as the frame appears.
    auto* fade = new QGraphicsOpacityEffect(current_);
    current_->setGraphicsEffect(fade);
    auto* anim = new QPropertyAnimation(fade, "opacity", current_);
    anim->setDuration(100);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    QPointer<StudyFrame> frame = current_;
    connect(anim, &QPropertyAnimation::finished, this, [frame] {
        if (frame) frame->setGraphicsEffect(nullptr);
    });
    current_->show();
    anim->start(QAbstractAnimation::DeleteWhenStopped);
    // Tempo settings are reloaded before the frame starts so it reads the current values.
    hub_.state().loadTempo(hub_.settings());
    startFrame(current_);
}

// The menus are rebuilt after StartFrame, so the catalogue's lesson query sees the started frame's
// lessons.
void TMainForm::startFrame(StudyFrame* frame) {
    const FrameTraits traits = traitsOf(frame);
    frame->StartFrame();
    if (traits.wordMenu) catalogue_->rebuild(MenuKind::Word);
    if (traits.sentenceMenu) catalogue_->rebuild(MenuKind::Sentence);
    if (traits.userWordMenu) catalogue_->rebuildUserWordMenu();
}

// Resets the current module and the frame's playback handler before the frame's own close. The
// shell's and the frame's databases are released only once the catalogue's menus are ready. The
// pointer is nulled before hide and deleteLater, so any later call on it returns at once; deletion
// waits for the event loop.
void TMainForm::closeFrame(QPointer<StudyFrame>& frame) {
    if (!frame) return;
    hub_.state().setCurrentModule(0);
    hub_.state().clearPlaybackHandler(frame->module());
    frame->closeFrame();
    if (catalogue_->menusReady()) {
        for (const char* alias : kReleased) Databases::instance().release(QLatin1String(alias));
        for (const QString& alias : traitsOf(frame).databases) Databases::instance().release(alias);
    }
    StudyFrame* dying = frame;
    frame = nullptr;
    dying->hide();
    dying->deleteLater();
}

// ---- first page, navigation, keys ----------------------------------------------------------

void TMainForm::FirstPage_SpeedButtonClick() {
    // Stops a pending F12 return so it does not run a second time; releaseAll clears the pressed
    // navigation button.
    timer1_.stop();
    balloon_->hide();
    if (current_) closeFrame(current_);
    firstPage_->show();
    if (groupFrame_) groupFrame_->releaseAll();
}

void TMainForm::firstPageChoice(int choice) {
    firstPageChoice_ = choice;
    // Choice 5 lives in group 2, every other choice in group 1; the group is opened only when it
    // is not already the open one.
    const int group = choice == 5 ? 2 : 1;
    if (!groupFrame_ || openGroup_ != group) nav_->openGroup(group);
    buttonClickTimer_.start();
}

void TMainForm::ButtonClickTimerTimer() {
    buttonClickTimer_.stop();
    if (!groupFrame_) return;
    // Maps first-page choices 1 to 6 onto button indexes in kNavigation order; index 0 is unused
    // and out-of-range choices press nothing.
    static constexpr int kButtonOf[] = {-1, 0, 2, 1, 3, 0, 4};
    if (firstPageChoice_ < 1 || firstPageChoice_ > 6) return;
    groupFrame_->press(kButtonOf[firstPageChoice_]);
}

bool TMainForm::handleKey(int key) {
    // F12 works with or without a frame; the five frame keys go to the open frame, whose return
    // value decides whether the key is consumed.
    if (key == Qt::Key_F12) {
        timer1_.start();
        return true;
    }
    if (!current_) return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space ||
        key == Qt::Key_Left || key == Qt::Key_Right)
        return current_->mainWindowKey(key);
    return false;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == workArea_ && event->type() == QEvent::Resize) {
        applyBounds();
        // The first page is 806x628, centred: a 822-wide area gives x = 8.
        firstPage_->move(qRound((workArea_->width() - 806) / 2.0),
                         qRound((workArea_->height() - 628) / 2.0));
        return false;
    }
    // The window sees every key before the control that has the focus.
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only widgets whose top-level window is this one; keys in the full-screen form, mini
        // window or dialogs pass through.
        if (widget && widget->window() == this && handleKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- timers, skins, help -------------------------------------------------------------------

void TMainForm::Timer_JSTimer() {
    // The label shows whole seconds since the first show, or zero before it.
    studyTime_.tick();
    timeLabel_->setText(
        TextHelpers::studyTime(studyStart_ < 0 ? 0 : (Clock::nowMs() - studyStart_) / 1000));
}

void TMainForm::FirstPageTS_TimerTimer() {
    firstPageTSTimer_.stop();
    // At most once per run, and only when the stored FirstPageTS counter was positive at start.
    if (!tipWanted_ || !tipToShow_) return;
    balloon_->showBelow(firstPageButton_,
                        QStringLiteral("点击这里或按F12键，返回到首页（导航页面）！"));
    tipToShow_ = false;
}

void TMainForm::skinButtonClick(int scheme) {
    // Stores the scheme SkinManager reports after apply, not the raw argument.
    SkinManager::instance().apply(scheme);
    hub_.settings().writeInteger("SystemSet", "SkinColor", SkinManager::instance().scheme());
}

void TMainForm::openHelp(const QString& topic) {
    // Missing help pages simply do not appear.
    if (!QFileInfo::exists(ProgramFolder::path(QStringLiteral("Help\\") + topic))) return;
    // The viewer is made once, as a child of this window, and reused for later topics.
    if (!help_) help_ = new HelpViewer(this);
    help_->openTopic(topic);
}

void TMainForm::openDocument(const QString& title) {
    if (!grammar_) grammar_ = new GrammarWindow(context_, this);
    grammar_->showDocument(title);
}

QString TMainForm::homePage() const {
    // The program's own start page until the project publishes a web page of its own.
    const QString local =
        QUrl::fromLocalFile(ProgramFolder::path(QStringLiteral("Help\\Main.htm"))).toString();
    // A HomePage setting overrides the default, the local help page as a file URL.
    return hub_.settings().readString("SystemSet", "HomePage", local);
}

QString TMainForm::feedbackAddress() const {
    // Empty: the mail opens with subject and body for the learner to address.
    return hub_.settings().readString("SystemSet", "FeedbackMail", QString());
}

void TMainForm::openHomePage() {
    QDesktopServices::openUrl(QUrl(homePage()));
}

void TMainForm::writeFeedback() {
    QDesktopServices::openUrl(QUrl(feedbackMailLink(feedbackAddress(), QDate::currentDate())));
}

// The line breaks are already percent-encoded as CRLF; the date is assembled as year, month and
// day. An empty address gives mailto: followed directly by the query.
QString TMainForm::feedbackMailLink(const QString& address, const QDate& today) {
    const QString br = QStringLiteral("%0D%0A");
    const QString body = QStringLiteral("Zelkor软件，您好！") + br + br +
                         QStringLiteral("     日    期：") + today.toString("yyyy") + "年" +
                         today.toString("MM") + "月" + today.toString("dd") + "日" + br +
                         QStringLiteral("     软件名称：Vocalo西班牙语 4.0 Build 2017.12.15") + br +
                         QStringLiteral("     反馈问题：") + br + br;
    return QStringLiteral("mailto:") + address +
           QStringLiteral("?subject=《Vocalo西班牙语》用户反馈信息&body=") + body;
}

void TMainForm::showAbout() {
    // The hub is the about dialog itself and runs modally.
    hub_.exec();
}

// ---- mini window, settings, backup ---------------------------------------------------------

void TMainForm::openMini() {
    // Made once, with miniReturned as its callback for when it closes.
    if (!mini_)
        mini_ = std::make_unique<TMiniForm>(hub_.settings(), hub_.state(), hub_.clips(),
                                            context_.dialogs, [this] { miniReturned(); });
    balloon_->hide();
    // The frame underneath stops reading: a step it has pending would speak over the window.
    if (FullScreenHost* reading = current_ ? current_->fullScreenHost() : nullptr;
        reading && hub_.state().autoPlay())
        reading->pressStop();
    // The main window hides while the mini window is open, and the shared state marks MiniWord as
    // current.
    mini_->open();
    hide();
    hub_.state().setCurrentModule(Shell::MiniWord);
}

void TMainForm::miniReturned() {
    show();
    if (groupFrame_) groupFrame_->releaseAll();
    // The frame still open underneath gets its reading cycle back.
    hub_.state().setCurrentModule(current_ ? current_->module() : 0);
}

void TMainForm::showSettings() {
    // Made once and reused; exec keeps it modal.
    if (!settingsForm_) settingsForm_ = new TSystemSetForm(hub_.settings(), hub_.SoundPlay(), this);
    // Centred over the work area (Qt would centre it over the whole window, navigation too).
    const QPoint origin = workArea_->mapToGlobal(QPoint(0, 0));
    settingsForm_->move(origin.x() + qRound((workArea_->width() - settingsForm_->width()) / 2.0),
                        origin.y() + qRound((workArea_->height() - settingsForm_->height()) / 2.0));
    settingsForm_->exec();
    if (groupFrame_) groupFrame_->releaseAll();
}

void TMainForm::releaseUserLibrary() {
    // The clip maker, catalogue workers and review counter are stopped or waited for before any
    // database is released, so none holds the library. Returning to the first page closes
    // current_; previous_ follows.
    userClips_->stop();
    catalogue_->waitForWorkers();
    reviewDue_->wait();
    if (mini_) mini_->releaseDatabases();
    FirstPage_SpeedButtonClick();
    closeFrame(previous_);
    // The library may also be open as the user book of the word or sentence menus.
    for (const char* alias : {"User_Data", "Word_Data", "Sentence_Data"})
        Databases::instance().release(QLatin1String(alias));
    // Study time is written out before its handle is released.
    studyTime_.flush();
    studyTime_.release();
}

void TMainForm::Backups_SpeedButtonClick() {
    // Returning to the first page first closes any frame that uses the user data.
    FirstPage_SpeedButtonClick();
    backups_->backup();
}

void TMainForm::Restore_SpeedButtonClick() {
    FirstPage_SpeedButtonClick();
    backups_->restore();
    // After a restore the due count is recomputed and the clip maker wakes to voice entries
    // without clips.
    reviewDue_->refresh();
    userClips_->wake();
}

// ---- window life ---------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // One-time setup: later shows, such as after the mini window returns, skip it.
    if (shown_) return;
    shown_ = true;
    studyStart_ = Clock::nowMs();
    studyTime_.start();
    timerJS_.start();
    setWindowTitle(QStringLiteral("Vocalo西班牙语 v4.0"));
    Settings& settings = hub_.settings();
    SkinManager::instance().apply(settings.readInteger("SystemSet", "SkinColor", 0));
    firstPage_->setTitleShadow(SkinManager::instance().titleShadowColor());
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    if (settings.readInteger("SystemSet", "MyFormState", 0) == 1)
        setWindowState(Qt::WindowMaximized);
    const int tips = settings.readInteger("SystemSet", "FirstPageTS", 0);
    tipToShow_ = true;
    // FirstPageTS counts down once per start, like Hint_TS; the tip is wanted only while it is
    // still positive.
    tipWanted_ = tips > 0;
    if (tipWanted_) settings.writeInteger("SystemSet", "FirstPageTS", tips - 1);
    hub_.state().loadTempo(settings);
    // Should the window never be drawn (started minimised), the workers start all the same.
    QTimer::singleShot(kWorkersAtTheLatestMs, this, &TMainForm::startWorkers);
    // The first run opens the help once, then clears the flag.
    if (settings.readBool("SystemSet", "FirstRun", true)) {
        openHelp();
        settings.writeBool("SystemSet", "FirstRun", false);
    }
}

void TMainForm::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // Queued: the children are drawn in this same turn.
    if (!workersStarted_)
        QMetaObject::invokeMethod(this, &TMainForm::startWorkers, Qt::QueuedConnection);
}

void TMainForm::startWorkers() {
    // exchange makes the first caller, paint or timer, the only one that starts the workers.
    if (std::exchange(workersStarted_, true)) return;
    reviewDue_->refresh();
    // Entries saved before their clips were made (or by an older version) are said now.
    userClips_->wake();
    hub_.removeStaleFiles();
}

void TMainForm::saveWindowState() {
    // A minimized window keeps the state stored earlier.
    if (isMinimized()) return;
    hub_.settings().writeInteger("SystemSet", "MyFormState", isMaximized() ? 1 : 0);
}

void TMainForm::hideEvent(QHideEvent* event) {
    balloon_->hide();
    // Only hides the program makes itself, such as openMini, save the state, and only after the
    // first show.
    if (shown_ && !event->spontaneous()) saveWindowState();
    QMainWindow::hideEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Ignored first so a No answer leaves the window open; the window state is saved even then.
    // The shutdown order matches the destructor's, whose closeFrame calls later find empty
    // pointers.
    event->ignore();
    saveWindowState();
    const int answer = Dialogs::instance().message(
        {QStringLiteral("提示"), QStringLiteral("确认要退出『Vocalo西班牙语』吗？"),
         Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, false});
    if (answer != Dialogs::Yes) return;
    userClips_->stop();
    catalogue_->waitForWorkers();
    catalogue_->detachGrafts();
    closeFrame(previous_);
    closeFrame(current_);
    timerJS_.stop();
    studyTime_.flush();
    studyTime_.release();
    if (fullScreen_) fullScreen_->hide();
    if (help_) help_->close();
    event->accept();
}

// ---- catalogue picks -----------------------------------------------------------------------

void TMainForm::onLessonPicked(MenuKind kind, const LessonPick& pick) {
    // The lesson is set only on a frame with a slot for this kind, but the book database is opened
    // and the menu rebuilt either way.
    if (current_ && current_->lessonSlot(kind)) current_->setLesson(kind, pick);
    openBookDatabase(context_.dialogs, kind, pick.names.book);
    catalogue_->rebuild(kind);
}

void TMainForm::onUserGroupPicked(const QString& unit, const QString& group) {
    // Needs a group name, an open frame and a word table from it. A successful save wakes the clip
    // maker and plays ok.wav on channel 1 when that file loads.
    if (group.isEmpty() || !current_) return;
    WorkingTable* table = current_->wordTable();
    if (!table) return;
    if (saveWordToUserLibrary(*table, unit, group, StoreKeys::FieldKeys::from(hub_.settings()))) {
        userClips_->wake();
        const QString ok = ProgramFolder::path(QStringLiteral("ok.wav"));
        Player& player = hub_.SoundPlay();
        if (player.loadFile(1, ok)) player.play(1);
    }
}
