/*
 * Builds a board of Spanish sound buttons from the static group table and routes every button, the
 * read button, the sample table and the combination buttons back into the book and the player. A
 * board click goes through choose(), which sets the big caption, explains and plays the model,
 * refills the sample rows and, for a consonant, the five combination buttons. chosenCode_ and
 * chosenCaption_ keep the last choice so the read button can replay it. sampleRows_ keeps the rows
 * behind the table so a clicked row maps back to its sample sound.
 */
#include "frames/speaking/TVoiceFrame3.h"

#include "components/RecordingPanel.h"
#include "components/ShellState.h"
#include "frames/speaking/SlotClip.h"
#include "widgets/Fonts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const char* kBoardStyle =
    "QPushButton { border: 1px solid #b9c3d6; background: #ffffff; min-height: 24px; }"
    "QPushButton:hover { background: #e4eefc; }"
    "QPushButton:pressed { background: #c9dbf7; }"
    "QPushButton:disabled { background: #f3f5f9; }"
    "QLabel#GroupCaption, QLabel#SideCaption { background: #dfe6f2; border: 1px solid #b9c3d6; }";

// Object names of the combination buttons, in board order from left to right; the index here is
// the index passed to combinationClick.
const char* kCombineNames[] = {"sSpeedButton75", "sSpeedButton74", "sSpeedButton73",
                               "sSpeedButton76", "sSpeedButton77"};

QLabel* boardLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// The row lists lay out the board, and the codes run 1 to 47 without gaps. The vowel groups take 1
// + 3 + 1 = 5 grid rows and the consonants 4, which is what the two side captions in buildBoard
// span. No row is longer than seven buttons.
const QList<TVoiceFrame3::Group>& TVoiceFrame3::groups() {
    static const QList<Group> list = {
        {"单 元 音", {{{"a", 1}, {"e", 2}, {"i", 3}, {"o", 4}, {"u", 5}}}},
        {"双 元 音",
         {{{"ai", 6}, {"ei", 7}, {"oi", 8}, {"au", 9}, {"eu", 10}, {"ou", 11}},
          {{"ia", 12}, {"ie", 13}, {"io", 14}, {"ua", 15}, {"ue", 16}, {"uo", 17}},
          {{"iu", 18}, {"ui", 19}}}},
        {"三 元 音", {{{"iai", 20}, {"iei", 21}, {"uai", 22}, {"uei", 23}}}},
        {"辅    音",
         {{{"b", 24}, {"c", 25}, {"ch", 26}, {"d", 27}, {"f", 28}, {"g", 29}, {"h", 30}},
          {{"j", 31}, {"k", 32}, {"l", 33}, {"ll", 34}, {"m", 35}, {"n", 36}, {"ñ", 37}},
          {{"p", 38}, {"q", 39}, {"r", 40}, {"s", 41}, {"t", 42}, {"v", 43}, {"w", 44}},
          {{"x", 45}, {"y", 46}, {"z", 47}}}},
    };
    return list;
}

FrameTraits TVoiceFrame3::traits() {
    FrameTraits t;
    t.fixedSize = QSize(800, 650);
    return t;
}

// readButton_, explanation_ and panel_ are not created here; they are used as members of
// VoiceBoardFrame.
TVoiceFrame3::TVoiceFrame3(FrameContext& context, QWidget* parent)
    : VoiceBoardFrame(context, QStringLiteral("VoiceFrame3"), Shell::VoiceFrame3, parent) {
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("sPanel1"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFont(spanishFont(34, true));
    caption_->setFrameShape(QFrame::StyledPanel);
    caption_->setMinimumHeight(58);

    samples_ = new QTableWidget(0, 2, this);
    samples_->setObjectName(QStringLiteral("sListView1"));
    samples_->setHorizontalHeaderLabels({QStringLiteral("单词"), QStringLiteral("词意")});
    samples_->setColumnWidth(0, 115);
    samples_->setColumnWidth(1, 90);
    samples_->horizontalHeader()->setStretchLastSection(true);
    samples_->verticalHeader()->hide();
    samples_->setShowGrid(true);
    samples_->setSelectionBehavior(QAbstractItemView::SelectRows);
    samples_->setSelectionMode(QAbstractItemView::SingleSelection);
    samples_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(samples_, &QTableWidget::cellClicked, this,
            [this](int row, int) { sListView1Click(row); });
    connect(readButton_, &QPushButton::clicked, this, &TVoiceFrame3::sBitBtn1Click);

    // The board must exist before layOut, which places it beside the caption, explanation and
    // sample table.
    layOut(buildBoard());
}

// Column 0 holds the upright side captions, column 1 the group captions and columns 2 to 8 the
// sound buttons. Grid rows follow the group table, so the combination row lands on row 9, just
// below the last consonant row.
QWidget* TVoiceFrame3::buildBoard() {
    auto* board = new QWidget(this);
    board->setObjectName(QStringLiteral("SoundBoard"));
    board->setStyleSheet(QLatin1String(kBoardStyle));
    auto* grid = new QGridLayout(board);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    constexpr int kColumns = 7;
    int row = 0;
    for (const Group& g : groups()) {
        const int first = row;
        for (const QList<Sound>& line : g.rows) {
            for (int i = 0; i < line.size(); ++i) {
                const QString caption = QString::fromUtf8(line[i].caption);
                const int code = line[i].code;
                auto* b = new QPushButton(caption, board);
                // The code is padded to two digits, so code 5 gives "Sound_h05" and code 24 gives
                // "Sound_h24".
                b->setObjectName(QStringLiteral("Sound_h%1").arg(code, 2, 10, QLatin1Char('0')));
                b->setProperty("code", code);
                b->setFont(spanishFont(17, true));
                b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
                b->setFocusPolicy(Qt::NoFocus);
                connect(b, &QPushButton::clicked, this,
                        [this, code, caption] { soundClick(code, caption); });
                grid->addWidget(b, row, 2 + i);
                soundButtons_ << b;
            }
            ++row;
        }
        // The caption spans every row its group added: for the diphthongs first is 1 and row ends
        // at 4, so it covers three rows.
        grid->addWidget(boardLabel(QString::fromUtf8(g.caption), "GroupCaption", board), first, 1,
                        row - first, 1);
    }
    // The vowels and the consonants each under an upright side caption.
    grid->addWidget(boardLabel(QStringLiteral("元\n\n音"), "SideCaption", board), 0, 0, 5, 1);
    grid->addWidget(boardLabel(QStringLiteral("辅\n\n音"), "SideCaption", board), 5, 0, 4, 1);

    grid->addWidget(boardLabel(QStringLiteral("组合发音"), "GroupCaption", board), row, 0, 1, 2);
    for (int i = 0; i < kCombinations; ++i) {
        auto* b = new QPushButton(board);
        b->setObjectName(QLatin1String(kCombineNames[i]));
        b->setFont(spanishFont(16));
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        b->setFocusPolicy(Qt::NoFocus);
        // These start disabled and blank; fillCombinations fills and enables them only for a
        // consonant.
        b->setEnabled(false);
        connect(b, &QPushButton::clicked, this, [this, i] { combinationClick(i); });
        grid->addWidget(b, row, 2 + i);
        combine_ << b;
    }
    grid->setColumnMinimumWidth(0, 26);
    grid->setColumnMinimumWidth(1, 70);
    for (int c = 2; c < 2 + kColumns; ++c) grid->setColumnStretch(c, 1);
    return board;
}

void TVoiceFrame3::layOut(QWidget* board) {
    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    side->addWidget(caption_);
    side->addWidget(explanation_, 3);
    side->addWidget(samples_, 2);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* left = new QVBoxLayout;
    left->addWidget(board, 1);
    auto* read = new QHBoxLayout;
    read->addStretch(1);
    read->addWidget(readButton_);
    left->addLayout(read);
    top->addLayout(left, 3);
    top->addLayout(side, 2);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    column->addLayout(top, 1);
    column->addWidget(panel_);
}

// Linear search by button text; the first match wins, and nullptr means no button has that
// caption.
QPushButton* TVoiceFrame3::soundButton(const QString& caption) const {
    for (QPushButton* b : soundButtons_)
        if (b->text() == caption) return b;
    return nullptr;
}

// Clearing the choice makes sBitBtn1Click do nothing until a sound is picked again.
void TVoiceFrame3::StartFrame() {
    chosenCode_ = 0;
    chosenCaption_.clear();
    VoiceBoardFrame::StartFrame();
}

void TVoiceFrame3::soundClick(int code, const QString& caption) {
    choose(code, caption);
}

bool TVoiceFrame3::choose(int code, const QString& caption) {
    chosenCode_ = code;
    chosenCaption_ = caption;
    caption_->setText(caption);
    // Passes whether the same code is being chosen again; lastCode_ is updated only after this
    // call.
    prepareModel(code == lastCode_);
    lastCode_ = code;
    const std::optional<VoiceBook::Letter> row = book_.letter(caption);
    showExplanation(row ? row->explain : QByteArray());
    // A caption with no book row shows an empty explanation and plays an empty model; the result
    // of the play is what choose returns.
    const bool played = playModel(row ? row->sound : QByteArray());
    // The rows below always belong to the caption shown, even when its model is silent.
    fillSamples(caption);
    fillCombinations(code, caption);
    return played;
}

// clearContents keeps the old row count, so setRowCount follows it to match the new rows, and it
// shrinks to zero when the caption has no samples.
void TVoiceFrame3::fillSamples(const QString& caption) {
    sampleRows_ = book_.samples(caption);
    samples_->clearContents();
    samples_->setRowCount(int(sampleRows_.size()));
    for (int i = 0; i < int(sampleRows_.size()); ++i) {
        auto* word = new QTableWidgetItem(sampleRows_[size_t(i)].word);
        word->setFont(spanishFont(14));
        samples_->setItem(i, 0, word);
        samples_->setItem(i, 1, new QTableWidgetItem(sampleRows_[size_t(i)].chinese));
    }
}

// A vowel gets an empty list, so every button is blanked and disabled. With three syllables,
// buttons 0 to 2 get text and are enabled, while value() gives an empty string for 3 and 4, which
// stay disabled.
void TVoiceFrame3::fillCombinations(int code, const QString& caption) {
    const QStringList syllables =
        isConsonant(code) ? book_.combinations(caption, kCombinations) : QStringList();
    for (int i = 0; i < combine_.size(); ++i) {
        combine_[i]->setText(syllables.value(i));
        combine_[i]->setEnabled(i < syllables.size());
    }
}

void TVoiceFrame3::sBitBtn1Click() {
    if (chosenCode_ == 0) return;
    // The model picture is shown only when the replay reported that its model played.
    if (choose(chosenCode_, chosenCaption_)) panel_->showModelPicture();
}

void TVoiceFrame3::sListView1Click(int row) {
    // Rows outside sampleRows_ are ignored; -1 and a stale index both return without playing.
    if (row < 0 || row >= int(sampleRows_.size())) return;
    playSlotClip(context_.player, kSampleSlot, book_.sampleSound(sampleRows_[size_t(row)].row),
                 QStringLiteral("Temp\\Word.MP3"));
}

void TVoiceFrame3::combinationClick(int index) {
    if (index < 0 || index >= combine_.size()) return;
    const QString syllable = combine_[index]->text();
    // A blank button has no syllable to play, so nothing is sent to the player.
    if (syllable.isEmpty()) return;
    playSlotClip(context_.player, kCombineSlot, book_.combinationSound(syllable),
                 QStringLiteral("Temp\\Combine.MP3"));
}
