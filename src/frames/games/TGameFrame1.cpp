/*
 * Runs the picture-reveal game's widgets around a PairsRound. Thirty GameTiles in a 5×6 grid lie
 * over a PictureView. Timer1Timer loads the lesson and hands its words to round_. Timer2Timer, a
 * second later, deals, fills the tiles and picks a picture. LabText_Click passes each click to
 * round_ and turns the outcome into highlights, hidden tiles and sounds. Timer5Timer, a second
 * after the last pair, announces the pass. active_ and the grid's enabled state decide whether
 * clicks count between a load and a deal.
 */
#include "frames/games/TGameFrame1.h"

#include "audio/Player.h"
#include "components/ShellState.h"
#include "core/Dialogs.h"
#include "core/TextHelpers.h"
#include "frames/games/GameTile.h"
#include "frames/games/GameTopBar.h"
#include "store/Databases.h"
#include "widgets/Fonts.h"

#include <QGridLayout>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// kColumns × kRows must equal PairsRound::kTiles (5 × 6 = 30) for every tile to get a cell.
constexpr int kColumns = 5;
constexpr int kRows = 6;
// Pictures are chosen from this many records, with offsets counted from 1 in showPicture.
constexpr int kPictures = 24;
const QColor kWordColour(0xD0, 0x10, 0x10);
const QColor kMeaningColour(0x10, 0x30, 0xD0);
}  // namespace

TGameFrame1::TGameFrame1(FrameContext& context, QWidget* parent)
    : GameFrameBase(context, QStringLiteral("GameFrame1"), Shell::GameFrame1,
                    QStringLiteral("Game01"), parent),
      picture_(new PictureView),
      grid_(new QWidget) {
    picture_->setObjectName(QStringLiteral("Image_Back"));
    grid_->setObjectName(QStringLiteral("RzGridPanel1"));
    grid_->setAttribute(Qt::WA_TranslucentBackground);
    auto* cells = new QGridLayout(grid_);
    cells->setContentsMargins(6, 6, 6, 6);
    cells->setSpacing(6);
    for (int n = 1; n <= PairsRound::kTiles; ++n) {
        auto* t = new GameTile(GameTile::Shape::Tile, n, grid_);
        connect(t, &GameTile::clicked, this, &TGameFrame1::LabText_Click);
        // Tile n sits at row (n-1)/5, column (n-1)%5; tile 12 lands at row 2, column 1.
        cells->addWidget(t, (n - 1) / kColumns, (n - 1) % kColumns);
        tiles_ << t;
    }
    // Equal stretch gives every tile the same share of the board, so each hidden tile uncovers an
    // equal piece.
    for (int c = 0; c < kColumns; ++c) cells->setColumnStretch(c, 1);
    for (int r = 0; r < kRows; ++r) cells->setRowStretch(r, 1);

    // The tiles lie over the picture; a hidden tile uncovers its part of it.
    auto* board = new QWidget(this);
    auto* stack = new QGridLayout(board);
    stack->setContentsMargins(0, 0, 0, 0);
    // Both widgets share cell 0,0, and raise() keeps the tile grid painted above the picture.
    stack->addWidget(picture_, 0, 0);
    stack->addWidget(grid_, 0, 0);
    grid_->raise();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(bar_);
    layout->addWidget(board, 1);

    setupTimer(timer2_, "Timer2", 1000);
    setupTimer(timer5_, "Timer5", 1000);
    connect(&timer2_, &QTimer::timeout, this, &TGameFrame1::Timer2Timer);
    connect(&timer5_, &QTimer::timeout, this, &TGameFrame1::Timer5Timer);
}

void TGameFrame1::StartFrame() {
    // Icons stay hidden until a deal applies the hint setting.
    resetBoard();
    startGame();
    showIcons(false);
}

void TGameFrame1::resetBoard() {
    for (GameTile* t : tiles_) {
        t->show();
        t->label()->setFittedText(QString());
        t->label()->setTextColor(Qt::black);
        t->setPicked(false);
    }
}

void TGameFrame1::showIcons(bool on) {
    for (GameTile* t : tiles_) t->icon()->setVisible(on);
}

void TGameFrame1::Timer1Timer() {
    timer1_.stop();
    timer2_.stop();
    timer5_.stop();  // a pass still on its way belongs to the lesson being left
    // Clicks are ignored from here until Timer2Timer has dealt the new lesson.
    active_ = false;
    const int count = loadLesson(false);
    // The round keeps its old deal here, because setLesson is never reached.
    if (count < PairsRound::kPairs) {
        // The old board stays in sight but no longer answers until another lesson is chosen.
        grid_->setEnabled(false);
        context_.dialogs.message({QStringLiteral("提示"),
                                  QStringLiteral("当前单词数量少于15个，请重新选择词库"),
                                  Dialogs::Icon::Information, Dialogs::Ok, false});
        return;
    }
    QList<PairsRound::Word> words;
    // Records count from 1, and that number is stored with each word so the spoken record matches
    // the shown text.
    for (int rec = 1; rec <= count; ++rec)
        words << PairsRound::Word{TextHelpers::stripParenthesised(
                                      table_.valueAt(rec, QStringLiteral("DanCi")).toString()),
                                  table_.valueAt(rec, QStringLiteral("CiYi")).toString(), rec};
    round_.setLesson(words);
    // The deal follows on timer2_'s next timeout, a second later.
    timer2_.start();
}

void TGameFrame1::Timer2Timer() {
    timer2_.stop();
    newRound();
    resetBoard();
    round_.deal();
    // If the deal fails, the board stays blank and active_ stays false.
    if (!round_.isDealt()) return;
    const QFont spanish = spanishFont(16);
    const QFont chinese = chineseFont(16);
    for (GameTile* t : tiles_) {
        const int n = t->number();
        const bool word = round_.isWordTile(n);
        t->label()->setBaseFont(word ? spanish : chinese, 26);
        t->label()->setTextColor(word ? kWordColour : kMeaningColour);
        t->label()->setFittedText(round_.textOf(n));
        const int icon = round_.iconOf(n);
        // An icon number beyond the loaded icons gives an empty pixmap. Icon 0, for a tile outside
        // any pair, reads value(-1) and also gets an empty one.
        t->icon()->setPixmap(icon <= icons().size() ? icons().value(icon - 1) : QPixmap());
    }
    showIcons(iconHintOn());
    // r from 0 to 24; 0 and 1 both give the first picture.
    showPicture(std::max(1, static_cast<int>(QRandomGenerator::global()->bounded(kPictures + 1))));
    grid_->setEnabled(true);
    active_ = true;
}

void TGameFrame1::showPicture(int record) {
    pictureRecord_ = record;
    QSqlQuery q(Databases::instance().database(QStringLiteral("Resource_Data")));
    // Skips record-1 rows in ID order; record 5 reads offset 4. A failed query or a missing row
    // leaves an empty picture.
    q.prepare(QStringLiteral("select PIC from PIC order by ID limit 1 offset ?"));
    q.addBindValue(record - 1);
    QPixmap picture;
    if (q.exec() && q.next()) picture.loadFromData(q.value(0).toByteArray(), "JPEG");
    picture_->setPicture(picture);
}

void TGameFrame1::clearPick(int tile) {
    // tile() returns null for a number outside 1..30, including 0 when nothing was picked, so
    // nothing is touched then.
    if (GameTile* t = this->tile(tile)) t->setPicked(false);
}

void TGameFrame1::LabText_Click(int n) {
    // Hidden tiles are refused here, before the running sound is cut off.
    if (!active_ || round_.isHidden(n)) return;
    // A new click cuts off the sound effect still playing.
    context_.player.stop(1);
    context_.player.close(1);
    startClock();
    const PairsRound::Click c = round_.click(n);
    switch (c.outcome) {
        case PairsRound::Outcome::Ignored:
            return;
        case PairsRound::Outcome::Picked:
            tile(n)->setPicked(true);
            playHint(1, QStringLiteral("click.wav"));
            if (c.record) speakRecord(c.record);
            return;
        case PairsRound::Outcome::Unpicked:
        case PairsRound::Outcome::SameSide:
        case PairsRound::Outcome::Wrong:
            // These three outcomes remove the earlier tile's highlight. For Unpicked that is tile
            // n itself.
            clearPick(c.other);
            playHint(1, QStringLiteral("fail.wav"));
            return;
        case PairsRound::Outcome::Right:
            // The last pair stops the clock at once; the pass message waits for timer5_. The tiles
            // are still hidden below as for any right pair.
            if (round_.isCleared()) {
                stopClock();
                timer5_.start();
            }
            speakRecord(c.record);
            clearPick(c.other);
            tile(n)->hide();
            tile(c.other)->hide();
            playHint(1, QStringLiteral("ok.wav"));
            return;
    }
}

void TGameFrame1::Timer5Timer() {
    timer5_.stop();
    playSound(1, QStringLiteral("pass.wav"));
    bar_->noLimit->setEnabled(true);
    readRoundTime();
    tell(QStringLiteral("恭喜顺利过关，继续努力哦！\n\n请选择单词内容，继续进行游戏。"), false);
}
