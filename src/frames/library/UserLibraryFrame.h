#pragma once

#include "components/StudyFrame.h"
#include "frames/library/LibraryImportDialog.h"
#include "store/UserLibrary.h"

#include <QPointer>
#include <QTimer>
#include <vector>

class LibraryEntryModel;
class QListWidget;
class QPushButton;
class QTableView;
class QToolButton;

// What tells the two library frames apart besides the store's LibraryKind.
struct LibraryTexts {
    QString unitTitle;                 // "词库单元" / "句子库单元"
    QString entryTitle;                // "单词录入" / "句子录入"
    QString duplicateAdd;              // with %1 for the text
    QString duplicateModify;           // with %1 for the text
    std::vector<double> columnShares;  // grid column widths as shares of (width − 57)
};

// The learner's own library: units, groups and their entries (words or sentences), typed in or
// imported from spreadsheets. One implementation; the word and sentence frames give it their
// library kind, texts and entry boxes.
class UserLibraryFrame : public StudyFrame {
    Q_OBJECT
  public:
    UserLibraryFrame(FrameContext& context, const QString& name, int module,
                     const LibraryKind& kind, LibraryTexts texts, QWidget* parent);
    ~UserLibraryFrame() override;

    void StartFrame() override;

    // Handlers, as the controls and timers call them.
    void Timer1Timer();  // units
    void Timer2Timer();  // groups of the selected unit
    void Timer3Timer();  // entries of the selected group
    void sListBox1Click();
    void sListBox2Click();
    void sSpeedButton1Click();    // unit 增加
    void sSpeedButton2Click();    // unit 改名
    void sSpeedButton3Click();    // unit 删除
    void sSpeedButton4Click();    // group 增加
    void sSpeedButton5Click();    // group 改名
    void sSpeedButton6Click();    // group 删除
    void sSpeedButton12Click();   // import into the unit
    void sSpeedButton13Click();   // import into the group
    void sBitBtn1Click();         // 增加
    void sBitBtn2Click();         // 修改
    void sBitBtn3Click();         // 删除
    void sBitBtn4Click();         // 保存
    void sBitBtn5Click();         // 放弃
    void ABSQuery1AfterScroll();  // the current entry changed
    void sPanel1Resize();

    QTimer Timer1, Timer2, Timer3;
    int EditMode = 0;  // 1 adding, 2 modifying (while 保存/放弃 are enabled)
    bool Initialising = false;

    UserLibrary& library() { return library_; }
    LibraryImportDialog* importDialog() const { return importDialog_; }
    QString currentUnit() const;
    QString currentGroup() const;
    bool inEntryMode() const;

  protected:
    // The entry boxes of the variant, built into the entry area.
    virtual QWidget* createEntryBoxes() = 0;
    // The boxes' texts, trimmed.
    virtual LibraryEntry typedEntry() const = 0;
    // Shows an entry, or empties the boxes for none.
    virtual void showEntry(const LibraryEntry* entry) = 0;
    virtual void setBoxesReadOnly(bool readOnly) = 0;
    virtual QWidget* textBox() const = 0;
    virtual QWidget* meaningBox() const = 0;
    // Where 修改 puts the focus.
    virtual QWidget* modifyFocus() const { return textBox(); }
    virtual LibraryImportDialog* createImportDialog(bool intoGroup) = 0;

    // Enter in a box is swallowed and moves the focus to next (or keeps it where it is).
    void onEnter(QWidget* box, QWidget* next);
    QPushButton* saveButton() const { return sBitBtn4; }

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildUi(const LibraryTexts& texts);
    void setEntryMode(bool entry);
    void updateListButtons();
    const LibraryEntry* currentEntry() const;
    void selectEntry(int row);
    void inform(const QString& text);
    bool confirm(const QString& text);
    void showTaken(const QString& name);
    void showFailure();
    // Refuses texts the stored code pages cannot hold; true when the texts can be saved.
    bool storable(const LibraryEntry& entry);
    void openImport(bool intoGroup);
    // New and changed entries get their clips on the clip maker's thread.
    void wakeClipMaker();

    UserLibrary library_;
    LibraryTexts texts_;
    QString textBeforeEdit_;
    QPointer<LibraryImportDialog> importDialog_;

  public:
    QListWidget* sListBox1 = nullptr;
    QListWidget* sListBox2 = nullptr;
    QToolButton* sSpeedButton1 = nullptr;
    QToolButton* sSpeedButton2 = nullptr;
    QToolButton* sSpeedButton3 = nullptr;
    QToolButton* sSpeedButton12 = nullptr;
    QToolButton* sSpeedButton4 = nullptr;
    QToolButton* sSpeedButton5 = nullptr;
    QToolButton* sSpeedButton6 = nullptr;
    QToolButton* sSpeedButton13 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QPushButton* sBitBtn2 = nullptr;
    QPushButton* sBitBtn3 = nullptr;
    QPushButton* sBitBtn4 = nullptr;
    QPushButton* sBitBtn5 = nullptr;
    QTableView* DBGridEh1 = nullptr;
    LibraryEntryModel* model = nullptr;
    QWidget* listsPanel = nullptr;
    QWidget* entryArea = nullptr;
};
