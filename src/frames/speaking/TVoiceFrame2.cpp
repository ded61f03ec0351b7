/*
 * Builds the Spanish alphabet board: three buttons per letter (capital, small letter and letter
 * name), laid out in three column groups of up to ten letters. The board sits beside the
 * explanation view, above the voice choice, the read button and the recording panel that come from
 * VoiceBoardFrame. A click on any cell of a letter, and the read button, both go through
 * playLetter, which turns the caption into a voice-book key, shows the letter's explanation and
 * plays its model sound when the female voice is checked. lastLetter_ keeps the last key, so the
 * read button can replay it and prepareModel can tell a replay from a new letter.
 */
#include "frames/speaking/TVoiceFrame2.h"

#include "components/RecordingPanel.h"
#include "components/ShellState.h"
#include "widgets/Fonts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

constexpr int kRows = 10;

const char* kBoardStyle =
    "QPushButton { border: 1px solid #b9c3d6; background: #ffffff; padding: 0 4px; }"
    "QPushButton:hover { background: #e4eefc; }"
    "QPushButton:pressed { background: #c9dbf7; }"
    "QLabel#BoardHeader { background: #dfe6f2; border: 1px solid #b9c3d6; }";

}  // namespace

// The 29 entries, which include CH and LL, fill the board group by group: entries 0..9 go into the
// first group, 10..19 into the second and 20..28 into the third.
const QList<TVoiceFrame2::Letter>& TVoiceFrame2::letters() {
    static const QList<Letter> list = {
        {"A", "a", "a"},     {"B", "b", "be"},        {"C", "c", "ce"},    {"CH", "ch", "che"},
        {"D", "d", "de"},    {"E", "e", "e"},         {"F", "f", "efe"},   {"G", "g", "ge"},
        {"H", "h", "hache"}, {"I", "i", "i"},         {"J", "j", "Jota"},  {"K", "k", "ka"},
        {"L", "l", "ele"},   {"LL", "ll", "elle"},    {"M", "m", "eme"},   {"N", "n", "ene"},
        {"Ñ", "ñ", "eñe"},   {"O", "o", "o"},         {"P", "p", "pe"},    {"Q", "q", "cu"},
        {"R", "r", "ere"},   {"S", "s", "ese"},       {"T", "t", "te"},    {"U", "u", "u"},
        {"V", "v", "uve"},   {"W", "w", "uve doble"}, {"X", "x", "equis"}, {"Y", "y", "i griega"},
        {"Z", "z", "zeta"},
    };
    return list;
}

FrameTraits TVoiceFrame2::traits() {
    FrameTraits t;
    t.fixedSize = QSize(800, 650);
    return t;
}

TVoiceFrame2::TVoiceFrame2(FrameContext& context, QWidget* parent)
    : VoiceBoardFrame(context, QStringLiteral("VoiceFrame2"), Shell::VoiceFrame2, parent) {
    female_ = new QRadioButton(QStringLiteral("真人女声"), this);
    female_->setObjectName(QStringLiteral("sRadioButton1"));
    female_->setChecked(true);
    tts_ = new QRadioButton(QStringLiteral("TTS 发音"), this);
    tts_->setObjectName(QStringLiteral("sRadioButton3"));
    // TTS is shown but disabled, and playLetter plays nothing unless female_ is checked.
    tts_->setEnabled(false);
    // A click on the female voice forgets the last letter, so the read button does nothing until a
    // cell is clicked again.
    connect(female_, &QRadioButton::clicked, this, &TVoiceFrame2::sRadioButton1Click);
    connect(readButton_, &QPushButton::clicked, this, &TVoiceFrame2::sBitBtn1Click);

    auto* board = new QWidget(this);
    board->setObjectName(QStringLiteral("LetterBoard"));
    buildBoard(board);
    layOut(board);
}

void TVoiceFrame2::buildBoard(QWidget* board) {
    board->setStyleSheet(QLatin1String(kBoardStyle));
    auto* grid = new QGridLayout(board);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    const QStringList headers = {QStringLiteral("大 写"), QStringLiteral("小 写"),
                                 QStringLiteral("字 音")};
    const QList<Letter>& all = letters();
    for (int column = 0; column < 3; ++column) {
        // Each group of three cells sits beside the next with a small gap column.
        const int first = column * 4;
        if (column > 0) grid->setColumnMinimumWidth(first - 1, 10);
        for (int k = 0; k < 3; ++k) {
            auto* header = new QLabel(headers[k], board);
            header->setObjectName(QStringLiteral("BoardHeader"));
            header->setAlignment(Qt::AlignCenter);
            header->setFixedHeight(28);
            grid->addWidget(header, 0, first + k);
            // The name column stretches 5 against 3 for each letter column.
            grid->setColumnStretch(first + k, k == 2 ? 5 : 3);
        }
        for (int row = 0; row < kRows; ++row) {
            // The letter index is column*10 + row. The third group reaches index 29 at row 9 and
            // stops there, so it has nine rows.
            const int index = column * kRows + row;
            if (index >= all.size()) break;
            const Letter& l = all[index];
            const QString upper = QString::fromUtf8(l.upper);
            const QString texts[] = {upper, QString::fromUtf8(l.lower), QString::fromUtf8(l.name)};
            for (int k = 0; k < 3; ++k) {
                auto* cell = new QPushButton(texts[k], board);
                // The object name carries the letter and the column, for example LetterCell_CH_2
                // for the name cell of CH, and cell() looks buttons up by this name.
                cell->setObjectName(QStringLiteral("LetterCell_%1_%2").arg(upper).arg(k));
                cell->setProperty("letter", upper);
                // Name cells get size 15 and letter cells size 19, and the second argument is true
                // only for the capital column.
                cell->setFont(spanishFont(k == 2 ? 15 : 19, k == 0));
                cell->setMinimumHeight(30);
                cell->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
                cell->setMinimumWidth(k == 2 ? 84 : 38);
                cell->setFocusPolicy(Qt::NoFocus);
                // Every cell of a letter passes the upper-case caption.
                connect(cell, &QPushButton::clicked, this, [this, upper] { letterClick(upper); });
                grid->addWidget(cell, row + 1, first + k);
                cells_ << cell;
            }
        }
    }
}

void TVoiceFrame2::layOut(QWidget* board) {
    explanation_->setMinimumWidth(220);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(board, 5);
    top->addWidget(explanation_, 2);

    auto* choices = new QHBoxLayout;
    choices->addWidget(female_);
    choices->addSpacing(16);
    choices->addWidget(tts_);
    choices->addStretch(1);
    choices->addWidget(readButton_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    column->addLayout(top, 1);
    column->addLayout(choices);
    column->addWidget(panel_);
}

// Linear search by object name over the 87 cells. Returns null when no cell has that letter and
// column.
QPushButton* TVoiceFrame2::cell(const QString& upper, int column) const {
    for (QPushButton* c : cells_)
        if (c->objectName() == QStringLiteral("LetterCell_%1_%2").arg(upper).arg(column)) return c;
    return nullptr;
}

void TVoiceFrame2::StartFrame() {
    // A restarted frame begins with no remembered letter, so the read button stays idle until a
    // cell is clicked.
    lastLetter_.clear();
    VoiceBoardFrame::StartFrame();
}

void TVoiceFrame2::letterClick(const QString& upperCaption) {
    playLetter(upperCaption);
}

bool TVoiceFrame2::playLetter(const QString& caption) {
    // A click on the board passes the upper-case caption and so differs from the stored
    // lower-case letter: both pictures go. "朗 读" passes the stored letter: the learner's
    // picture stays.
    prepareModel(caption == lastLetter_);
    // The caption is turned into the book's key before it is stored and looked up, so clicks and
    // replays use the same key.
    lastLetter_ = VoiceBook::keyOf(caption);
    // With the female voice off, the key is still remembered, but nothing is shown or played and
    // false is returned.
    if (!female_->isChecked()) return false;
    const std::optional<VoiceBook::Letter> row = book_.letter(lastLetter_);
    // A letter missing from the book shows an empty explanation and passes empty bytes to
    // playModel, whose result is returned.
    showExplanation(row ? row->explain : QByteArray());
    return playModel(row ? row->sound : QByteArray());
}

void TVoiceFrame2::sBitBtn1Click() {
    // Nothing happens before the first letter has been clicked, or while the female voice is off.
    if (lastLetter_.isEmpty() || !female_->isChecked()) return;
    // The picture held from the last analysis is this letter's only when its sound played.
    if (playLetter(lastLetter_)) panel_->showModelPicture();
}

void TVoiceFrame2::sRadioButton1Click() {
    lastLetter_.clear();
}
