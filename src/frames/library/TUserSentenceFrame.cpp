/*
 * Fills in the sentence side of UserLibraryFrame. The constructor hands over the sentence library
 * kind, the captions, the two duplicate questions and two equal column shares. The overrides build
 * the sentence and meaning boxes, move entries in and out of them and pick an import dialog.
 */
#include "frames/library/TUserSentenceFrame.h"

#include "components/ShellState.h"
#include "frames/library/TSentenceImportForm1.h"
#include "frames/library/TSentenceImportForm2.h"
#include "widgets/Fonts.h"

#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>

// Shares 0.5 and 0.5 split the grid width left after subtracting 57, so a 657-wide grid gets two
// 300-wide columns.
TUserSentenceFrame::TUserSentenceFrame(FrameContext& context, QWidget* parent)
    : UserLibraryFrame(context, QStringLiteral("UserSentenceFrame"), Shell::UserSentenceFrame,
                       LibraryKind::sentences(),
                       {QStringLiteral("句子库单元"),
                        QStringLiteral("句子录入"),
                        QStringLiteral("句子『%1』已经存在，是否还要增加到句子库中？"),
                        QStringLiteral("句子『%1』已经存在，是否将修改后的句子保存？"),
                        {0.5, 0.5}},
                       parent) {}

QWidget* TUserSentenceFrame::createEntryBoxes() {
    auto* boxes = new QWidget(this);
    auto* form = new QFormLayout(boxes);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    sMemo1 = new QPlainTextEdit(boxes);
    sMemo1->setObjectName(QStringLiteral("sMemo1"));
    sMemo1->setFont(spanishFont(15));
    sMemo2 = new QPlainTextEdit(boxes);
    sMemo2->setObjectName(QStringLiteral("sMemo2"));
    sMemo2->setFont(chineseFont(14));
    for (QPlainTextEdit* memo : {sMemo1, sMemo2})
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    form->addRow(QStringLiteral("句 子:"), sMemo1);
    form->addRow(QStringLiteral("句 意:"), sMemo2);
    // A sentence is one line: Enter moves on to the translation, and from there to 保存.
    onEnter(sMemo1, sMemo2);
    onEnter(sMemo2, saveButton());
    return boxes;
}

// Both fields are trimmed, so a box holding only spaces counts as empty and 保存 sends focus back to
// it.
LibraryEntry TUserSentenceFrame::typedEntry() const {
    LibraryEntry e;
    e.text = sMemo1->toPlainText().trimmed();
    e.meaning = sMemo2->toPlainText().trimmed();
    return e;
}

// A null entry empties both boxes, as for 增加 or an empty group.
void TUserSentenceFrame::showEntry(const LibraryEntry* entry) {
    sMemo1->setPlainText(entry ? entry->text : QString());
    sMemo2->setPlainText(entry ? entry->meaning : QString());
}

void TUserSentenceFrame::setBoxesReadOnly(bool readOnly) {
    sMemo1->setReadOnly(readOnly);
    sMemo2->setReadOnly(readOnly);
}

QWidget* TUserSentenceFrame::textBox() const {
    return sMemo1;
}

QWidget* TUserSentenceFrame::meaningBox() const {
    return sMemo2;
}

// 修改 starts in the meaning box, not in the sentence box.
QWidget* TUserSentenceFrame::modifyFocus() const {
    return sMemo2;
}

// A group import uses TSentenceImportForm2; otherwise the unit import TSentenceImportForm1 opens.
LibraryImportDialog* TUserSentenceFrame::createImportDialog(bool intoGroup) {
    if (intoGroup) return new TSentenceImportForm2(context_, this);
    return new TSentenceImportForm1(context_, this);
}
