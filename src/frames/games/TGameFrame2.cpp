/*
 * Runs the linking game's widgets around a LinkSets. Two bordered columns of GameTile rows sit on
 * either side of a LinkCanvas. Rows 1 to kSetSize hold words, and the following kSetSize rows hold
 * meanings. LinkSets keeps the lesson, the current set and the click rule. This frame only mirrors
 * it: showRows repaints the rows and DrawLinks redraws the lines after each change. Timer1 loads,
 * Timer2 deals a set, Timer3 delays the next set, and Timer5 closes the lesson.
 */
#include "frames/games/TGameFrame2.h"

#include "components/ShellState.h"
#include "core/Settings.h"
#include "frames/games/GameTile.h"
#include "frames/games/GameTopBar.h"
#include "frames/games/LinkCanvas.h"
#include "widgets/Fonts.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>

namespace {
// The same width serves as the frame's border and as the inner margin, so the grid sits just
// inside the border.
constexpr int kBevel = 5;
}

TGameFrame2::TGameFrame2(FrameContext& context, QWidget* parent)
    : GameFrameBase(context, QStringLiteral("GameFrame2"), Shell::GameFrame2,
                    QStringLiteral("Game02"), parent),
      canvas_(new LinkCanvas) {
    auto* board = new QWidget(this);
    board->setObjectName(QStringLiteral("RzGridPanel1"));
    auto* columns = new QHBoxLayout(board);
    columns->setContentsMargins(6, 4, 6, 6);
    columns->setSpacing(0);
    // Stretches of 38/24/38 give the canvas about a quarter of the board's width.
    columns->addWidget(column("DanCi_sPanel", "RzGridPanel2", 1), 38);
    columns->addWidget(canvas_, 24);
    // The right column is numbered from kSetSize+1, and the left one is built first. So row(n)
    // maps to rows_[n-1] across both columns.
    columns->addWidget(column("CiYi_sPanel", "RzGridPanel3", LinkSets::kSetSize + 1), 38);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(bar_);
    layout->addWidget(board, 1);

    setupTimer(timer2_, "Timer2", 1);
    setupTimer(timer3_, "Timer3", 1500);
    setupTimer(timer5_, "Timer5", 1500);
    connect(&timer2_, &QTimer::timeout, this, &TGameFrame2::Timer2Timer);
    connect(&timer3_, &QTimer::timeout, this, &TGameFrame2::Timer3Timer);
    connect(&timer5_, &QTimer::timeout, this, &TGameFrame2::Timer5Timer);
}

QFrame* TGameFrame2::column(const char* name, const char* gridName, int first) {
    auto* side = new QFrame;
    side->setObjectName(QLatin1String(name));
    side->setStyleSheet(QStringLiteral("QFrame#%1 { background: #EAF1FA; border: %2px solid "
                                       "#B7C9E2; border-radius: 8px; }")
                            .arg(QLatin1String(name))
                            .arg(kBevel));
    auto* grid = new QWidget(side);
    grid->setObjectName(QLatin1String(gridName));
    auto* outer = new QVBoxLayout(side);
    outer->setContentsMargins(kBevel, kBevel, kBevel, kBevel);
    outer->addWidget(grid);
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(2, 2, 2, 2);
    cells->setSpacing(4);
    // first == 1 marks the word column, which gets the Spanish font; the meaning column gets the
    // Chinese one.
    const QFont font = first == 1 ? spanishFont(19) : chineseFont(16);
    for (int i = 0; i < LinkSets::kSetSize; ++i) {
        auto* r = new GameTile(GameTile::Shape::Row, first + i, grid);
        r->label()->setBaseFont(font, first == 1 ? 26 : 24);
        connect(r, &GameTile::clicked, this, &TGameFrame2::LabText_Click);
        cells->addWidget(r, i, 0);
        // Rows of one height: a shorter last row would set its text smaller than the others.
        cells->setRowStretch(i, 1);
        rows_ << r;
    }
    return side;
}

void TGameFrame2::StartFrame() {
    // An empty LinkSets leaves every row blank until a lesson is loaded.
    sets_.clear();
    showRows();
    startGame();
    showIcons(iconHintOn());
}

void TGameFrame2::showIcons(bool on) {
    for (GameTile* r : rows_) r->icon()->setVisible(on);
}

void TGameFrame2::showRows() {
    for (GameTile* r : rows_) {
        const LinkSets::Row& cell = sets_.row(r->number());
        r->label()->setFittedText(cell.text);
        // Tag -1 marks a linked row, shown in blue with the Done look. A picked row is also blue,
        // with the Picked look.
        const bool marked = cell.picked || cell.tag == -1;
        r->label()->setTextColor(marked ? QColor(0, 0, 255) : QColor(Qt::black));
        r->setLook(cell.tag == -1 ? GameTile::Look::Done
                                  : (cell.picked ? GameTile::Look::Picked : GameTile::Look::Plain));
        r->icon()->setPixmap(cell.icon > 0 ? icons().value(cell.icon - 1) : QPixmap());
        // Blank and linked rows show the plain arrow, since clicking them does nothing.
        r->setCursor(cell.text.isEmpty() || cell.tag == -1 ? Qt::ArrowCursor
                                                           : Qt::PointingHandCursor);
    }
}

void TGameFrame2::Timer1Timer() {
    timer1_.stop();
    timer2_.stop();
    timer3_.stop();
    timer5_.stop();
    // The RandomOrder setting defaults to true when absent.
    const bool random = context_.settings.readBool(section_, "RandomOrder", true);
    const int count = loadLesson(random);
    QList<LinkSets::Word> words;
    for (int rec = 1; rec <= count; ++rec)
        words << LinkSets::Word{table_.valueAt(rec, QStringLiteral("DanCi")).toString(),
                                table_.valueAt(rec, QStringLiteral("CiYi")).toString(), rec};
    sets_.setLesson(words);
    // timer2_ runs at 1 ms, so the first set is dealt almost at once after the load.
    timer2_.start();
}

void TGameFrame2::Timer2Timer() {
    timer2_.stop();
    newRound();
    sets_.dealSet();
    showRows();
    DrawLinks();
}

void TGameFrame2::Timer3Timer() {
    timer3_.stop();
    // Timer3 only restarts Timer2, which puts a 1.5 s pause before the next set.
    timer2_.start();
}

void TGameFrame2::LabText_Click(int n) {
    const LinkSets::Click c = sets_.click(n);
    // Ignored clicks neither start the clock nor repaint.
    if (c.outcome == LinkSets::Outcome::Ignored) return;
    startClock();
    if (c.record) speakRecord(c.record);
    showRows();
    if (c.outcome == LinkSets::Outcome::Failed) {
        playHint(1, QStringLiteral("Fail.wav"));
        return;
    }
    // Outcomes other than Failed and Linked only repaint the rows.
    if (c.outcome != LinkSets::Outcome::Linked) return;
    DrawLinks();
    playHint(1, QStringLiteral("OK.wav"));
    // Nothing more happens until every row of the set is linked.
    if (!sets_.setDone()) return;
    // The set is won: the clock must not run out while the next set or the win is on its way.
    stopClock();
    // With no words left, the win follows on timer5_. Otherwise the pass sound plays and timer3_
    // brings the next set.
    if (sets_.wordsLeft() == 0) {
        timer5_.start();
        return;
    }
    playSound(2, QStringLiteral("pass.wav"));
    timer3_.start();
}

void TGameFrame2::DrawLinks() {
    QList<QPair<QWidget*, QWidget*>> links;
    // Each link pairs two row numbers, which become the two row widgets the canvas joins.
    for (const auto& [left, right] : sets_.links()) links << qMakePair(row(left), row(right));
    canvas_->setLinks(links);
}

void TGameFrame2::Timer5Timer() {
    timer5_.stop();
    // Clearing empties every row and, through DrawLinks, every line.
    sets_.clear();
    showRows();
    DrawLinks();
    stopClock();
    fillGauge();
    playSound(2, QStringLiteral("Win.wav"));
    tell(QStringLiteral("恭喜顺利过关，继续努力哦！\n\n请选择单词内容，继续进行游戏。"), false);
}
