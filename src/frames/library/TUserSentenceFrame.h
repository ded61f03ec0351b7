/*
 * Declares the sentence library frame. The shared UserLibraryFrame handles units, groups, the grid
 * and saving, while this subclass supplies one plain-text box for the sentence and one for its
 * meaning, plus the import dialogs it opens.
 */
#pragma once

#include "frames/library/UserLibraryFrame.h"

class QPlainTextEdit;

// "用户句子": the learner's sentence library (module 15).
class TUserSentenceFrame : public UserLibraryFrame {
    Q_OBJECT
  public:
    explicit TUserSentenceFrame(FrameContext& context, QWidget* parent = nullptr);

    static FrameTraits traits() { return {}; }

    QPlainTextEdit* sMemo1 = nullptr;  // 句 子:
    QPlainTextEdit* sMemo2 = nullptr;  // 句 意:

  protected:
    QWidget* createEntryBoxes() override;
    LibraryEntry typedEntry() const override;
    void showEntry(const LibraryEntry* entry) override;
    void setBoxesReadOnly(bool readOnly) override;
    QWidget* textBox() const override;
    QWidget* meaningBox() const override;
    QWidget* modifyFocus() const override;
    LibraryImportDialog* createImportDialog(bool intoGroup) override;
};
