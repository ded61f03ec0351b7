#pragma once

#include "store/LibraryImport.h"
#include "store/sheets/SheetReadProcess.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class BalloonHint;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QThread;
class ImportSheetModel;
struct FrameContext;

// What tells the four import dialogs apart.
struct ImportTexts {
    QString caption;        // "单词批量导入(单元)" …
    QString fileLabel;      // "词库文件:" / "句库文件:"
    QString perGroupLabel;  // "每组词数:" / "每组数量:"
    QString textLabel;      // "单词:" / "句子:"
    QString progress;       // "单词数据导入中..." / "句子数据导入中..."
    QString noFile;         // "请选择Execl词库文件!" / "请选择Execl句子文件!"
    QString noRows;  // "没有可用的单词进行导入！" / "没有可用的句子进行导入！"
    QString noTextColumn;  // "请选择要导入单词的字段!" / "请选择要导入句子的字段!"
    QString noMeaningColumn;  // "请选择要导入词意的字段!" / "请选择要导入句意的字段!"
    QString done;             // "单词批量已导入完成!" / "句子批量已导入完成!"
};

// Imports the rows of a spreadsheet, a text table or a deck into the learner's library: a unit
// split into numbered groups, or one group. The file is read in the reading process
// (SheetReadProcess), once for the preview (its first rows) and once whole for the import, with a
// progress bar and 取消 that ends the process; the window keeps responding meanwhile. The import
// runs on a worker with its own connection and reports progress through queued calls. While it runs
// the dialog cannot be closed and 导 入 cannot be pressed again.
class LibraryImportDialog : public QDialog {
    Q_OBJECT
  public:
    LibraryImportDialog(FrameContext& context, const LibraryKind& kind, bool intoGroup,
                        ImportTexts texts, QWidget* parent);
    ~LibraryImportDialog() override;

    void setTarget(const QString& unit, const QString& group);
    QString targetUnit() const { return unit_; }
    QString targetGroup() const { return group_; }

    // Handlers, as the controls call them.
    void FormShow();
    void sBitBtn1Click();  // 选择...
    void loadFile(const QString& path);
    void sComboBox1Change(int index);
    void sBitBtn2Click();  // 导 入
    void sBitBtn3Click();  // 取 消

    bool isReading() const { return reader_->isRunning(); }
    bool isImporting() const { return worker_ != nullptr || (isReading() && readForImport_); }
    // Waits for a running read (tests); false when it did not end within ms.
    bool waitForRead(int ms = 60000);
    // Waits for a running import, its read included, and delivers its last signals (tests).
    void waitForImport();
    BalloonHint* balloon() const { return balloon_; }
    SheetReadProcess* reader() const { return reader_; }

    QLineEdit* sEdit1;
    QPushButton* sBitBtn1;
    QComboBox* sComboBox1;
    QLabel* sLabel4;
    QSpinBox* sDecimalSpinEdit1;
    QCheckBox* sCheckBox1;
    QComboBox* sComboBox2;
    QComboBox* sComboBox3;
    QComboBox* sComboBox4;  // word dialogs only
    QTableView* sDBGrid1;
    QLabel* footer;
    QLabel* sheetNote;
    QLabel* sourceNote;  // the separator and encoding of a text table, or a deck's fields
    QPushButton* sBitBtn2;
    QPushButton* sBitBtn3;
    QWidget* sPanel6;
    QLabel* sLabel12;
    QProgressBar* sProgressBar1;
    // While the file is read: what happens, how far, and 取消.
    QWidget* readPanel;
    QProgressBar* readProgress;
    QPushButton* readCancel;

  signals:
    // A completed import: the library frame reloads its groups.
    void imported();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void buildUi();
    void clearSheet();
    void hint(QWidget* at, const QString& text);
    void startRead(int sheet, bool forImport);
    void readDone();
    void showSheet(SheetAnswer answer);
    void startImport(const SheetData& sheet);
    void setReading(bool reading);
    void finished(const ImportResult& result);
    ImportPlan plan() const;
    // Sheet rows after the one skipped as the header: anything to import at all.
    bool hasRecords() const;

    FrameContext& context_;
    const LibraryKind& kind_;
    bool intoGroup_;
    ImportTexts texts_;
    QString unit_, group_;
    QString path_;
    int sheetIndex_ = 0;
    SheetReadProcess* reader_;
    bool readForImport_ = false;
    ImportPlan pendingPlan_;  // the choices the whole-sheet read is for
    SheetData preview_;
    ImportSheetModel* model_;
    BalloonHint* balloon_;
    QThread* worker_ = nullptr;
    std::shared_ptr<ImportResult> result_;
};
