/*
 * Fills in the word side of UserLibraryFrame. The constructor hands over the word library kind,
 * its captions, its duplicate questions and three column shares. The overrides build the word,
 * part-of-speech and meaning boxes, copy entries into and out of them and choose an import dialog.
 */
#include "frames/library/TUserWordFrame.h"

#include "components/ShellState.h"
#include "frames/library/TWordImportForm1.h"
#include "frames/library/TWordImportForm2.h"
#include "widgets/Fonts.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Shares 0.35, 0.15 and 0.5 apply to the grid width less 57, so a 657-wide grid gives columns of
// 210, 90 and 300.
TUserWordFrame::TUserWordFrame(FrameContext& context, QWidget* parent)
    : UserLibraryFrame(context, QStringLiteral("UserWordFrame"), Shell::UserWordFrame,
                       LibraryKind::words(),
                       {QStringLiteral("词库单元"),
                        QStringLiteral("单词录入"),
                        QStringLiteral("单词『%1』已经存在，是否还要增加到单词库中？"),
                        QStringLiteral("单词『%1』已经存在，是否将修改后的单词保存？"),
                        {0.35, 0.15, 0.5}},
                       parent) {}

QWidget* TUserWordFrame::createEntryBoxes() {
    auto* boxes = new QWidget(this);
    auto* form = new QFormLayout(boxes);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    sEdit1 = new QLineEdit(boxes);
    sEdit1->setObjectName(QStringLiteral("sEdit1"));
    sEdit1->setFont(spanishFont(15));
    sEdit2 = new QLineEdit(boxes);
    sEdit2->setObjectName(QStringLiteral("sEdit2"));
    sEdit2->setFont(spanishFont(15));
    sMemo1 = new QPlainTextEdit(boxes);
    sMemo1->setObjectName(QStringLiteral("sMemo1"));
    sMemo1->setFont(chineseFont(14));
    sMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    form->addRow(QStringLiteral("单 词:"), sEdit1);
    form->addRow(QStringLiteral("词 性:"), sEdit2);
    form->addRow(QStringLiteral("词 意:"), sMemo1);
    // Enter walks from the word to the part of speech, then the meaning, then 保存; in the meaning
    // box it moves on instead of breaking the line.
    onEnter(sEdit1, sEdit2);
    onEnter(sEdit2, sMemo1);
    onEnter(sMemo1, saveButton());
    return boxes;
}

// Every field is trimmed, so whitespace alone counts as empty when 保存 checks the text and the
// meaning.
LibraryEntry TUserWordFrame::typedEntry() const {
    LibraryEntry e;
    e.text = sEdit1->text().trimmed();
    e.partOfSpeech = sEdit2->text().trimmed();
    e.meaning = sMemo1->toPlainText().trimmed();
    return e;
}

void TUserWordFrame::showEntry(const LibraryEntry* entry) {
    sEdit1->setText(entry ? entry->text : QString());
    sEdit2->setText(entry ? entry->partOfSpeech : QString());
    sMemo1->setPlainText(entry ? entry->meaning : QString());
}

void TUserWordFrame::setBoxesReadOnly(bool readOnly) {
    sEdit1->setReadOnly(readOnly);
    sEdit2->setReadOnly(readOnly);
    sMemo1->setReadOnly(readOnly);
}

QWidget* TUserWordFrame::textBox() const {
    return sEdit1;
}

QWidget* TUserWordFrame::meaningBox() const {
    return sMemo1;
}

// true opens the one-group dialog TWordImportForm2; false opens the unit dialog TWordImportForm1,
// which splits rows into numbered groups.
LibraryImportDialog* TUserWordFrame::createImportDialog(bool intoGroup) {
    if (intoGroup) return new TWordImportForm2(context_, this);
    return new TWordImportForm1(context_, this);
}
