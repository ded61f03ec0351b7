/*
 * A frameless, always-on-top black window that shows the current record's lesson, text, meaning
 * and position in large type. It has prior, speak and next buttons and a pop-up menu. Every
 * command asks the host_ callback for the FullScreenHost anew and does nothing when it returns
 * null. The auto-play flag is read from the ShellState. showFor fills the window and covers the
 * primary screen; setTexts, setPosition and setLesson update it while shown. Escape, a double
 * click or the menu's return item hide it without destroying it.
 */
#include "shell/TFullScreenForm.h"

#include "components/FullScreenHost.h"
#include "components/ShellState.h"
#include "widgets/Fonts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Each button gets its own style sheet, so the black styling never reaches the pop-up menu.
QToolButton* barButton(const char* name, const QString& text, int size, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setFixedSize(size, size);
    b->setStyleSheet(
        QStringLiteral("QToolButton { background: black; color: white; border: 1px "
                       "solid #444; font-size: 34px; } QToolButton:hover { "
                       "background: #222; }"));
    return b;
}

QIcon speakerIcon() {
    // A 32x32 transparent pixmap: the speaker body is a filled polygon, and two arcs stand for the
    // sound.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(4, 12), QPoint(10, 12), QPoint(18, 5), QPoint(18, 27),
                            QPoint(10, 20), QPoint(4, 20)}));
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, so this spans -60° to +60°, an arc opening to
    // the right.
    p.drawArc(QRect(14, 9, 10, 14), -60 * 16, 120 * 16);
    p.drawArc(QRect(14, 5, 16, 22), -60 * 16, 120 * 16);
    return QIcon(pm);
}

}  // namespace

TFullScreenForm::TFullScreenForm(ShellState& state, std::function<FullScreenHost*()> host,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      state_(state),
      host_(std::move(host)),
      menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("FullScreenForm"));
    setWindowTitle(QStringLiteral("浏览记忆全屏"));
    // A palette, not a style sheet: a style sheet would reach the pop-up menu too and leave it
    // without border, separators or a disabled look.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    setPalette(dark);
    setAutoFillBackground(true);

    menu_->setObjectName(QStringLiteral("PopupMenu_FullScreen"));
    // The auto-play and stop actions are kept so syncMenu can enable exactly one of them for the
    // current state.
    autoPlay_ =
        menu_->addAction(QStringLiteral("自动播放"), this, &TFullScreenForm::autoPlayCommand);
    autoPlay_->setObjectName(QStringLiteral("FullScreen_Menu_AutoPlay"));
    stop_ = menu_->addAction(QStringLiteral("停止播放"), this, &TFullScreenForm::stopCommand);
    stop_->setObjectName(QStringLiteral("FullScreen_Menu_Stop"));
    menu_->addSeparator()->setObjectName(QStringLiteral("FullScreen_Menu_Line01"));
    menu_->addSeparator()->setObjectName(QStringLiteral("FullScreen_Menu_Line02"));
    // Return only hides the window; showFor later shows the same window again.
    QAction* esc = menu_->addAction(QStringLiteral("返回(ESC)"), this, &QWidget::hide);
    esc->setObjectName(QStringLiteral("FullScreen_Menu_ESC"));

    lessonPanel_ = new QWidget(this);
    lessonPanel_->setObjectName(QStringLiteral("LessonPanel"));
    lessonPanel_->setFixedHeight(36);
    lesson_ = new QLabel(lessonPanel_);
    lesson_->setObjectName(QStringLiteral("LessonLabel"));
    lesson_->setFont(chineseFont(16));
    lesson_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* top = new QHBoxLayout(lessonPanel_);
    top->setContentsMargins(0, 0, 20, 0);
    top->addWidget(lesson_);

    learnPanel_ = new QWidget(this);
    learnPanel_->setObjectName(QStringLiteral("LearnPanel"));
    text_ = new QLabel(learnPanel_);
    text_->setObjectName(QStringLiteral("LL_DispLabel"));
    text_->setFont(spanishFont(37));
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* learn = new QVBoxLayout(learnPanel_);
    learn->setContentsMargins(20, 0, 20, 0);
    learn->addWidget(text_);

    auto* chinesePanel = new QWidget(this);
    chinesePanel->setObjectName(QStringLiteral("ChinesePanel"));
    meaning_ = new QLabel(chinesePanel);
    meaning_->setObjectName(QStringLiteral("LL_ChineseLabel"));
    meaning_->setFont(chineseFont(37));
    meaning_->setWordWrap(true);
    meaning_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* chinese = new QVBoxLayout(chinesePanel);
    chinese->setContentsMargins(20, 0, 20, 0);
    chinese->addWidget(meaning_);

    auto* ctrl = new QWidget(this);
    ctrl->setObjectName(QStringLiteral("CtrlPanel"));
    ctrl->setFixedHeight(85);
    auto* bar = new QWidget(ctrl);
    bar->setObjectName(QStringLiteral("sPanel1"));
    // The bar has a fixed 280x83 size and hand-placed children; eventFilter re-centres it whenever
    // the control panel resizes.
    bar->setFixedSize(280, 83);
    QToolButton* prior = barButton("sSpeedButton2", QStringLiteral("<"), 81, bar);
    QToolButton* next = barButton("sSpeedButton3", QStringLiteral(">"), 81, bar);
    QToolButton* speaker = barButton("sSpeedButton1", QString(), 36, bar);
    speaker->setIcon(speakerIcon());
    speaker->setIconSize(QSize(28, 28));
    position_ = new QLabel(bar);
    position_->setObjectName(QStringLiteral("LL_JLabel"));
    position_->setAlignment(Qt::AlignCenter);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(19);
    position_->setFont(arial);
    // Layout within the 280-pixel bar: prior at x 0 and next at 199 (199+81=280). The speaker at
    // 122 is centred at 140, and the position label fills 81..199 below it.
    prior->move(0, 1);
    next->move(199, 1);
    speaker->move(122, 8);
    position_->setGeometry(81, 48, 118, 30);
    connect(speaker, &QToolButton::clicked, this, &TFullScreenForm::sSpeedButton1Click);
    connect(prior, &QToolButton::clicked, this, &TFullScreenForm::sSpeedButton2Click);
    connect(next, &QToolButton::clicked, this, &TFullScreenForm::sSpeedButton3Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lessonPanel_);
    layout->addWidget(learnPanel_);
    // The meaning panel takes the leftover space; the learning panel's height is set in
    // resizeEvent.
    layout->addWidget(chinesePanel, 1);
    layout->addWidget(ctrl);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(mapToGlobal(at)); });
    // Every child except the tool buttons loses its own context menu and gets this filter. A
    // right-click anywhere there shows the window's menu, and a double click hides the window.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QToolButton*>(w)) continue;
        w->setContextMenuPolicy(Qt::NoContextMenu);  // the window's own menu shows instead
        w->installEventFilter(this);
    }
    ctrl->installEventFilter(this);
}

void TFullScreenForm::showFor() {
    // Covers the whole primary screen from its origin. With no primary screen, the geometry is
    // left unchanged.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(0, 0, screen->size().width(), screen->size().height());
    // Without a host, the labels keep whatever they showed last.
    if (FullScreenHost* host = host_()) {
        lesson_->setText(host->fullScreenLesson().trimmed());
        text_->setText(host->fullScreenText().trimmed());
        meaning_->setText(host->fullScreenMeaning().trimmed());
        position_->setText(host->fullScreenPosition());
    }
    // The menu follows the shell's auto-play flag at every showing.
    syncMenu(state_.autoPlay());
    show();
    raise();
    activateWindow();
    // Focus is taken so key presses reach keyPressEvent.
    setFocus();
}

void TFullScreenForm::setTexts(const QString& text, const QString& meaning) {
    text_->setText(text.trimmed());
    meaning_->setText(meaning.trimmed());
}

void TFullScreenForm::setPosition(const QString& position) {
    position_->setText(position);
}
void TFullScreenForm::setLesson(const QString& lesson) {
    lesson_->setText(lesson.trimmed());
}

void TFullScreenForm::syncMenu(bool autoPlay) {
    autoPlay_->setEnabled(!autoPlay);
    stop_->setEnabled(autoPlay);
}

void TFullScreenForm::autoPlayCommand() {
    FullScreenHost* host = host_();
    if (!host) return;
    host->pressPlay();
    // The menu is marked as playing straight after pressPlay, without reading the flag back.
    syncMenu(true);
}

void TFullScreenForm::stopCommand() {
    FullScreenHost* host = host_();
    if (!host) return;
    // The host is told to stop only while a cycle runs; the menu is reset to not playing either
    // way.
    if (state_.autoPlay()) host->pressStop();
    syncMenu(false);
}

void TFullScreenForm::sSpeedButton1Click() {
    if (FullScreenHost* host = host_()) host->speakCurrent();
}

void TFullScreenForm::sSpeedButton2Click() {
    FullScreenHost* host = host_();
    if (!host) return;
    // Stepping by hand first stops a running automatic cycle.
    if (state_.autoPlay()) host->pressStop();
    host->pressPrior();
}

void TFullScreenForm::sSpeedButton3Click() {
    FullScreenHost* host = host_();
    if (!host) return;
    if (state_.autoPlay()) host->pressStop();
    // The window wraps around at the end; the host's own "下一个" does not.
    if (host->isLastRecord()) {
        // Example: on the last of 20 records, ">" shows record 1.
        host->goFirst();
    } else {
        host->pressNext();
    }
}

void TFullScreenForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Return, Enter, Left and Right all run the ">" routine, with its stop and its
            // wrap-around.
            sSpeedButton3Click();
            return;
        case Qt::Key_Escape:
            hide();
            return;
        case Qt::Key_Space:
            // Space speaks the record only while no automatic cycle runs; otherwise the key is
            // swallowed.
            if (!state_.autoPlay()) sSpeedButton1Click();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void TFullScreenForm::mouseDoubleClickEvent(QMouseEvent*) {
    hide();
}

bool TFullScreenForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        hide();
        // A double click on any filtered child hides the window and is consumed.
        return true;
    }
    // The control panel is recognised by its object name, so renaming it stops the bar being
    // re-centred.
    if (event->type() == QEvent::Resize && watched->objectName() == QStringLiteral("CtrlPanel")) {
        auto* ctrl = static_cast<QWidget*>(watched);
        if (QWidget* bar = ctrl->findChild<QWidget*>(QStringLiteral("sPanel1")))
            bar->move(qRound((ctrl->width() - 280) / 2.0), 1);
    }
    if (event->type() == QEvent::ContextMenu) {
        // A context-menu event from a child opens the same menu at its global position and is
        // consumed.
        menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFullScreenForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The learning panel gets half the height below the lesson panel. Example: on a 1080-high
    // screen, (1080-36)*0.5 = 522.
    learnPanel_->setFixedHeight(qRound((height() - lessonPanel_->height()) * 0.5));
}
