/*
 * Declares the word library frame. UserLibraryFrame runs the lists, grid and saving, while this
 * subclass supplies a line for the word, a line for its part of speech and a plain-text box for
 * its meaning, and picks its import dialogs.
 */
#pragma once

#include "frames/library/UserLibraryFrame.h"

class QLineEdit;
class QPlainTextEdit;

// "用户单词": the learner's word library (module 14).
class TUserWordFrame : public UserLibraryFrame {
    Q_OBJECT
  public:
    explicit TUserWordFrame(FrameContext& context, QWidget* parent = nullptr);

    static FrameTraits traits() { return {}; }

    QLineEdit* sEdit1 = nullptr;       // 单 词:
    QLineEdit* sEdit2 = nullptr;       // 词 性:
    QPlainTextEdit* sMemo1 = nullptr;  // 词 意:

  protected:
    QWidget* createEntryBoxes() override;
    LibraryEntry typedEntry() const override;
    void showEntry(const LibraryEntry* entry) override;
    void setBoxesReadOnly(bool readOnly) override;
    QWidget* textBox() const override;
    QWidget* meaningBox() const override;
    LibraryImportDialog* createImportDialog(bool intoGroup) override;
};
