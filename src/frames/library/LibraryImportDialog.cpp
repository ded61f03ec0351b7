/*
 * A modal dialog that imports words or sentences from a sheet or text file into the user library.
 * A SheetReadProcess does all the reading. A preview read of the first rows fills the sheet list,
 * the column boxes and the ImportSheetModel grid. Pressing import checks the choices against that
 * preview, then rereads the whole sheet. readDone hands that sheet to startImport, which runs
 * LibraryImport::run on a QThread and receives progress through queued calls. While worker_
 * exists, the dialog refuses to close or reject.
 */
#include "frames/library/LibraryImportDialog.h"

#include "components/FrameContext.h"
#include "core/Dialogs.h"
#include "core/Settings.h"
#include "frames/library/ImportSheetModel.h"
#include "store/Databases.h"
#include "widgets/BalloonHint.h"
#include "widgets/Fonts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Rows the question about unstorable characters names before it stops listing.
constexpr int kListedRows = 8;

// What the preview tells beside the grid about what it does not show.
QString noteFor(const SheetData& sheet) {
    // Collects up to three warnings, one per line. An empty result keeps the warning label hidden.
    QStringList notes;
    if (sheet.formulasNoValue)
        notes << QStringLiteral(
            "注意：此 .xls 文件中有公式单元格没有保存计算结果（或结果为空），显示为空白。"
            "如需导入这些内容，请先在Excel中打开并保存该文件。");
    if (sheet.columnsCut)
        notes << QStringLiteral("此工作表中有数据的列超过%1列，只列出前%1列。")
                     .arg(SheetLimit::kKeptColumns);
    if (sheet.rowCount > SheetLimit::kPreviewRows)
        notes
            << QStringLiteral("下表只显示前%1行，导入时读取全部行。").arg(SheetLimit::kPreviewRows);
    return notes.join('\n');
}

// What the preview tells about how a text table or a deck was read.
QString sourceFor(const SheetData& sheet) {
    // A nonzero separator means a text table. Tab and ';' are named, and any other separator is
    // reported as a comma.
    if (sheet.separator != 0) {
        const QString separator = sheet.separator == '\t'  ? QStringLiteral("制表符")
                                  : sheet.separator == ';' ? QStringLiteral("分号")
                                                           : QStringLiteral("逗号");
        const QString encoding = sheet.encoding == TextEncoding::Gb18030 ? QStringLiteral("GB18030")
                                 : sheet.encoding == TextEncoding::Utf8Bom
                                     ? QStringLiteral("UTF-8（带BOM）")
                                     : QStringLiteral("UTF-8");
        return QStringLiteral("文本文件：分隔符为%1，编码为%2。").arg(separator, encoding);
    }
    // A sheet that is neither a text table nor a deck gets no note, and the label stays hidden.
    if (sheet.titles.isEmpty()) return {};
    QStringList fields;
    for (int i = 0; i < sheet.titles.size(); ++i)
        fields << QStringLiteral("A%1 = %2").arg(sheet.columns[i] + 1).arg(sheet.titles[i]);
    return QStringLiteral("卡组字段：") + fields.join(QStringLiteral("，"));
}

}  // namespace

LibraryImportDialog::LibraryImportDialog(FrameContext& context, const LibraryKind& kind,
                                         bool intoGroup, ImportTexts texts, QWidget* parent)
    : QDialog(parent),
      context_(context),
      kind_(kind),
      intoGroup_(intoGroup),
      texts_(std::move(texts)) {
    setWindowTitle(texts_.caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // A fixed size, with only the title and close button in the frame.
    setFixedSize(677, 532);
    setModal(true);
    buildUi();
}

LibraryImportDialog::~LibraryImportDialog() {
    // Never reached while importing (closing is refused then); kept safe all the same.
    if (worker_) worker_->wait();
}

void LibraryImportDialog::buildUi() {
    setFont(chineseFont(13));
    const auto label = [this](const QString& text) { return new QLabel(text, this); };
    const auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setMinimumWidth(110);
        // A deck's field names follow the column letter: wide enough to read, and a very long
        // name does not push the row off the dialog.
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c->setMaximumWidth(220);
        return c;
    };
    sEdit1 = new QLineEdit(this);
    sEdit1->setObjectName(QStringLiteral("sEdit1"));
    sEdit1->setReadOnly(true);
    sBitBtn1 = new QPushButton(QStringLiteral("选择..."), this);
    sBitBtn1->setObjectName(QStringLiteral("sBitBtn1"));
    sComboBox1 = combo("sComboBox1");
    sLabel4 = new QLabel(this);
    sLabel4->setObjectName(QStringLiteral("sLabel4"));
    sDecimalSpinEdit1 = new QSpinBox(this);
    sDecimalSpinEdit1->setObjectName(QStringLiteral("sDecimalSpinEdit1"));
    // The group-size box cannot go below LibraryImport::kMinPerGroup.
    sDecimalSpinEdit1->setRange(LibraryImport::kMinPerGroup, 100000);
    sDecimalSpinEdit1->setValue(LibraryImport::kMinPerGroup);
    sCheckBox1 = new QCheckBox(QStringLiteral("去掉首行"), this);
    sCheckBox1->setObjectName(QStringLiteral("sCheckBox1"));
    sComboBox2 = combo("sComboBox2");
    sComboBox3 = combo("sComboBox3");
    // Only words have a meaning box of their own. Every loop over the boxes skips the null one.
    sComboBox4 = kind_.isWords() ? combo("sComboBox4") : nullptr;

    auto* top = new QGridLayout;
    top->addWidget(label(texts_.fileLabel), 0, 0);
    top->addWidget(sEdit1, 0, 1, 1, 3);
    top->addWidget(sBitBtn1, 0, 4);
    top->addWidget(label(QStringLiteral("工作表:")), 1, 0);
    top->addWidget(sComboBox1, 1, 1);
    // When importing into a group, the unit name and group size are hidden and the checkbox moves
    // up to row 1.
    if (!intoGroup_) {
        top->addWidget(label(QStringLiteral("单元名称:")), 1, 2);
        top->addWidget(sLabel4, 1, 3, 1, 2);
        top->addWidget(label(texts_.perGroupLabel), 2, 0);
        top->addWidget(sDecimalSpinEdit1, 2, 1);
        top->addWidget(sCheckBox1, 2, 2, 1, 3);
    } else {
        sLabel4->hide();
        sDecimalSpinEdit1->hide();
        top->addWidget(sCheckBox1, 1, 2, 1, 3);
    }
    top->setColumnStretch(3, 1);

    auto* columns = new QHBoxLayout;
    columns->addWidget(label(texts_.textLabel));
    columns->addWidget(sComboBox2);
    // The third box means part of speech for words and meaning for sentences, matching how plan()
    // reads it.
    columns->addWidget(label(kind_.isWords() ? QStringLiteral("词性:") : QStringLiteral("句意:")));
    columns->addWidget(sComboBox3);
    if (sComboBox4) {
        columns->addWidget(label(QStringLiteral("词意:")));
        columns->addWidget(sComboBox4);
    }
    columns->addStretch();

    model_ = new ImportSheetModel(this);
    sDBGrid1 = new QTableView(this);
    sDBGrid1->setObjectName(QStringLiteral("sDBGrid1"));
    sDBGrid1->setModel(model_);
    sDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    sDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sDBGrid1->horizontalHeader()->setDefaultSectionSize(206);
    sDBGrid1->horizontalHeader()->setFont(chineseFont(13));
    footer = new QLabel(this);
    footer->setObjectName(QStringLiteral("footer"));
    sourceNote = new QLabel(this);
    sourceNote->setObjectName(QStringLiteral("sourceNote"));
    sourceNote->setWordWrap(true);
    sheetNote = new QLabel(this);
    sheetNote->setObjectName(QStringLiteral("sheetNote"));
    sheetNote->setWordWrap(true);
    sheetNote->setStyleSheet(QStringLiteral("color: #a05000;"));

    sPanel6 = new QWidget;
    sPanel6->setObjectName(QStringLiteral("sPanel6"));
    auto* progress = new QHBoxLayout(sPanel6);
    progress->setContentsMargins(0, 0, 0, 0);
    sLabel12 = new QLabel(texts_.progress, sPanel6);
    sLabel12->setObjectName(QStringLiteral("sLabel12"));
    sProgressBar1 = new QProgressBar(sPanel6);
    sProgressBar1->setObjectName(QStringLiteral("sProgressBar1"));
    progress->addWidget(sLabel12);
    progress->addWidget(sProgressBar1, 1);

    readPanel = new QWidget;
    readPanel->setObjectName(QStringLiteral("readPanel"));
    auto* reading = new QHBoxLayout(readPanel);
    reading->setContentsMargins(0, 0, 0, 0);
    reading->addWidget(new QLabel(QStringLiteral("正在读取文件..."), readPanel));
    readProgress = new QProgressBar(readPanel);
    readProgress->setObjectName(QStringLiteral("readProgress"));
    readCancel = new QPushButton(QStringLiteral("取消"), readPanel);
    readCancel->setObjectName(QStringLiteral("readCancel"));
    reading->addWidget(readProgress, 1);
    reading->addWidget(readCancel);
    readPanel->hide();

    sBitBtn2 = new QPushButton(QStringLiteral("导 入"), this);
    sBitBtn2->setObjectName(QStringLiteral("sBitBtn2"));
    sBitBtn3 = new QPushButton(QStringLiteral("取 消"), this);
    sBitBtn3->setObjectName(QStringLiteral("sBitBtn3"));
    // The panel's place stays when it is hidden, so the buttons keep their size.
    auto* progressArea = new QWidget(this);
    auto* areaLayout = new QHBoxLayout(progressArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addWidget(sPanel6);
    areaLayout->addWidget(readPanel);
    for (QPushButton* b : {sBitBtn2, sBitBtn3}) b->setMinimumWidth(110);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(progressArea, 1);
    buttons->addWidget(sBitBtn2);
    buttons->addWidget(sBitBtn3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(label(QStringLiteral("说明:点击下拉框，选择与下面列表中相对应的列名")));
    layout->addLayout(columns);
    layout->addWidget(sourceNote);
    layout->addWidget(sDBGrid1, 1);
    layout->addWidget(footer);
    layout->addWidget(sheetNote);
    layout->addLayout(buttons);

    balloon_ = new BalloonHint(this);
    reader_ = new SheetReadProcess(this);
    connect(reader_, &SheetReadProcess::progress, this, [this](int rows, int rowCount) {
        if (rowCount <= 0) return;
        // A preview read's bar is capped at kPreviewRows, because the reader stops there. A count
        // of 0 or less leaves the bar busy.
        readProgress->setRange(
            0, std::min(rowCount, readForImport_ ? rowCount : SheetLimit::kPreviewRows));
        readProgress->setValue(std::min(rows, readProgress->maximum()));
    });
    connect(reader_, &SheetReadProcess::done, this, &LibraryImportDialog::readDone);
    connect(readCancel, &QPushButton::clicked, reader_, &SheetReadProcess::cancel);
    connect(sBitBtn1, &QPushButton::clicked, this, &LibraryImportDialog::sBitBtn1Click);
    // activated fires only on a user's choice, so showSheet's setCurrentIndex does not start a
    // second read.
    connect(sComboBox1, &QComboBox::activated, this, &LibraryImportDialog::sComboBox1Change);
    connect(sBitBtn2, &QPushButton::clicked, this, &LibraryImportDialog::sBitBtn2Click);
    connect(sBitBtn3, &QPushButton::clicked, this, &LibraryImportDialog::sBitBtn3Click);
}

void LibraryImportDialog::setTarget(const QString& unit, const QString& group) {
    unit_ = unit;
    group_ = group;
    sLabel4->setText(unit);
}

void LibraryImportDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows from the window system, and shows during an import, keep the dialog's state. Other
    // shows start it afresh.
    if (!isImporting() && !event->spontaneous()) FormShow();
}

void LibraryImportDialog::FormShow() {
    // The pending read is cancelled first so a late answer cannot refill the cleared dialog.
    reader_->cancel();
    sEdit1->clear();
    sComboBox1->clear();
    clearSheet();
    path_.clear();
    sPanel6->hide();
    sProgressBar1->setValue(0);
    sCheckBox1->setChecked(false);
}

void LibraryImportDialog::clearSheet() {
    for (QComboBox* c : {sComboBox2, sComboBox3, sComboBox4}) {
        if (!c) continue;
        c->clear();
        // Every column box starts with one empty entry, so index 0 means "no column"; plan()
        // subtracts 1.
        c->addItem(QString());
    }
    // The model lets go of preview_ before preview_ is replaced.
    model_->setSheet(nullptr, 0);
    preview_ = SheetData();
    footer->clear();
    sheetNote->clear();
    sheetNote->hide();
    sourceNote->clear();
    sourceNote->hide();
}

void LibraryImportDialog::sBitBtn1Click() {
    const QString path = context_.dialogs.openFile(
        {QStringLiteral("打开"), QString(), QString(), Spreadsheet::fileFilter()});
    // A cancelled file choice leaves the dialog as it was.
    if (!path.isEmpty()) loadFile(path);
}

void LibraryImportDialog::loadFile(const QString& path) {
    sEdit1->setText(path);
    // The sheet list is emptied so that showSheet fills in the new file's names.
    sComboBox1->clear();
    clearSheet();
    path_ = path;
    startRead(0, false);
}

void LibraryImportDialog::sComboBox1Change(int index) {
    clearSheet();
    if (path_.isEmpty() || index < 0) return;
    startRead(index, false);
}

void LibraryImportDialog::startRead(int sheet, bool forImport) {
    sheetIndex_ = sheet;
    readForImport_ = forImport;
    setReading(true);
    // The import read asks for up to kRows rows, the preview for kPreviewRows.
    reader_->start(path_, sheet, forImport ? SheetLimit::kRows : SheetLimit::kPreviewRows);
}

void LibraryImportDialog::setReading(bool reading) {
    // A 0..0 range shows a busy bar until the progress handler sets a real one.
    readProgress->setRange(0, 0);  // busy until the row count is known
    readPanel->setVisible(reading);
    for (QWidget* w :
         std::initializer_list<QWidget*>{sBitBtn1, sBitBtn2, sComboBox1, sComboBox2, sComboBox3,
                                         sComboBox4, sCheckBox1, sDecimalSpinEdit1})
        if (w) w->setEnabled(!reading);
    if (reading) readCancel->setFocus();
}

bool LibraryImportDialog::waitForRead(int ms) {
    return reader_->waitForDone(ms);
}

void LibraryImportDialog::readDone() {
    setReading(false);
    SheetAnswer answer = reader_->takeAnswer();
    // The flag is copied before it is reset because it decides which way the answer goes.
    const bool forImport = readForImport_;
    readForImport_ = false;
    if (answer.problem != SheetProblem::None) {
        const SheetSource source = sourceOf(path_);
        // A file that never opened leaves the dialog as it was before it was chosen.
        if (!forImport && sComboBox1->count() == 0) {
            sEdit1->clear();
            path_.clear();
        }
        // A cancelled read closes quietly; every other problem is reported for the file's kind of
        // source.
        if (answer.problem != SheetProblem::Cancelled)
            context_.dialogs.message({QStringLiteral("提示"), problemText(answer.problem, source),
                                      Dialogs::Icon::Warning, Dialogs::Ok, false});
        return;
    }
    if (forImport)
        startImport(answer.sheet);
    else
        showSheet(std::move(answer));
}

void LibraryImportDialog::showSheet(SheetAnswer answer) {
    // Sheet names are filled only on the file's first successful read; a later change of sheet
    // keeps the list and its choice.
    if (sComboBox1->count() == 0) {
        sComboBox1->addItems(answer.names);
        sComboBox1->setCurrentIndex(sheetIndex_);
    }
    preview_ = std::move(answer.sheet);
    // With no columns, the boxes hold only the empty entry and the grid stays empty.
    if (preview_.columns.isEmpty()) return;
    // A deck's columns carry their field names as well.
    QStringList names;
    for (int i = 0; i < preview_.columns.size(); ++i) {
        const QString title = preview_.titles.value(i);
        names << QStringLiteral("A%1").arg(preview_.columns[i] + 1) +
                     (title.isEmpty() ? QString() : QStringLiteral("（%1）").arg(title));
    }
    for (QComboBox* c : {sComboBox2, sComboBox3, sComboBox4})
        if (c) c->addItems(names);
    model_->setSheet(&preview_, SheetLimit::kPreviewRows);
    // A deck has no header row: every note is a record.
    footer->setText(
        QStringLiteral("记录数:%1").arg(preview_.rowCount - (preview_.titles.isEmpty() ? 1 : 0)));
    const QString note = noteFor(preview_);
    sheetNote->setText(note);
    sheetNote->setVisible(!note.isEmpty());
    const QString source = sourceFor(preview_);
    sourceNote->setText(source);
    sourceNote->setVisible(!source.isEmpty());
}

void LibraryImportDialog::hint(QWidget* at, const QString& text) {
    at->setFocus();
    // The balloon opens below its tip: pointing at the box's lower edge keeps the box in view.
    balloon_->showAt(at->mapToGlobal(QPoint(at->width() / 3, at->height())), text);
}

ImportPlan LibraryImportDialog::plan() const {
    // The column boxes list the preview's columns after one empty entry.
    const auto column = [this](const QComboBox* box) {
        // Index 0, the empty entry, gives -1; index 3 gives preview_.columns[2].
        const int i = box->currentIndex() - 1;
        return i >= 0 && i < preview_.columns.size() ? preview_.columns[i] : -1;
    };
    ImportPlan p;
    p.unit = unit_;
    // The group is passed on only when importing into an existing group.
    p.group = intoGroup_ ? group_ : QString();
    p.perGroup = sDecimalSpinEdit1->value();
    p.skipFirst = sCheckBox1->isChecked();
    p.textColumn = column(sComboBox2);
    if (kind_.isWords()) {
        p.partOfSpeechColumn = column(sComboBox3);
        p.meaningColumn = column(sComboBox4);
    } else {
        p.meaningColumn = column(sComboBox3);
    }
    return p;
}

bool LibraryImportDialog::hasRecords() const {
    for (const SheetRow& row : preview_.rows)
        if (row.index > 0 || !sCheckBox1->isChecked()) return true;
    return false;
}

void LibraryImportDialog::sBitBtn2Click() {
    if (isImporting() || isReading()) return;
    if (sEdit1->text().trimmed().isEmpty()) return hint(sBitBtn1, texts_.noFile);
    const ImportPlan p = plan();
    if (!hasRecords()) {
        context_.dialogs.message({QStringLiteral("提示"), texts_.noRows, Dialogs::Icon::Information,
                                  Dialogs::Ok, false});
        return;
    }
    // The checks run in order: file, records, text column, meaning column. The part-of-speech
    // column may stay empty (-1).
    if (p.textColumn < 0) return hint(sComboBox2, texts_.noTextColumn);
    if (p.meaningColumn < 0)
        return hint(kind_.isWords() ? sComboBox4 : sComboBox3, texts_.noMeaningColumn);
    // The preview holds the first rows only: the import reads the whole sheet.
    pendingPlan_ = p;
    startRead(sheetIndex_, true);
}

void LibraryImportDialog::startImport(const SheetData& sheet) {
    ImportPlan p = pendingPlan_;
    QVector<int> numbers;
    // numbers is filled with sheet row numbers, so the unstorable list can name real rows.
    const QVector<QStringList> rows = LibraryImport::sheetRows(sheet, p, &numbers);
    const int entries = int(LibraryImport::entryRows(rows, p).size());
    // The full sheet may still give no entries even though the preview had rows; the same no-rows
    // message is shown then.
    if (entries == 0) {
        context_.dialogs.message({QStringLiteral("提示"), texts_.noRows, Dialogs::Icon::Information,
                                  Dialogs::Ok, false});
        return;
    }
    const QList<LibraryImport::Unstorable> bad =
        LibraryImport::unstorable(rows, p, kListedRows + 1, numbers);
    if (!bad.isEmpty()) {
        QString list;
        for (int i = 0; i < std::min<int>(kListedRows, bad.size()); ++i)
            list += QStringLiteral("第%1行：%2\n").arg(bad[i].row).arg(bad[i].characters);
        if (bad.size() > kListedRows) list += QStringLiteral("……\n");
        const int answer = context_.dialogs.message(
            {QStringLiteral("提示"),
             QStringLiteral("下列行含有无法保存的字符，导入后这些字符将变成“?”：\n") + list +
                 QStringLiteral("是否仍然导入？"),
             Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, false});
        // Any answer but Yes returns before anything is written.
        if (answer != Dialogs::Yes) return;
    }

    sBitBtn2->setEnabled(false);
    sBitBtn3->setEnabled(false);
    sProgressBar1->setRange(0, entries);
    sProgressBar1->setValue(0);
    sPanel6->show();
    // The worker writes through its own copy of the shared pointer, and the finished handler reads
    // the same object through result_.
    result_ = std::make_shared<ImportResult>();
    // The field keys are read from the settings on this thread before the worker starts.
    const StoreKeys::FieldKeys keys = StoreKeys::FieldKeys::from(context_.settings);
    worker_ = QThread::create([this, result = result_, rows, p, keys] {
        *result = LibraryImport::run(
            QStringLiteral("User_Data"), kind_, keys, p, rows, [this](int done, int) {
                // The callback runs on the worker thread, so the bar is updated through a queued
                // call on the dialog's thread.
                QMetaObject::invokeMethod(
                    sProgressBar1, [this, done] { sProgressBar1->setValue(done); },
                    Qt::QueuedConnection);
                return true;
            });
        // The worker's own connection goes with it (a restore can then close every one).
        Databases::instance().releaseThread();
    });
    // worker_ is cleared before finished() runs, so the dialog can close again once the result is
    // shown.
    connect(worker_, &QThread::finished, this, [this] {
        worker_->deleteLater();
        worker_ = nullptr;
        finished(*result_);
    });
    worker_->start();
}

void LibraryImportDialog::finished(const ImportResult& result) {
    sPanel6->hide();
    sBitBtn2->setEnabled(true);
    sBitBtn3->setEnabled(true);
    // A failed import leaves the dialog open, with its buttons enabled for another try.
    if (!result.ok) {
        context_.dialogs.message(
            {QStringLiteral("提示"),
             QStringLiteral("导入没有完成，用户资料保持原样。\n") + result.error,
             Dialogs::Icon::Error, Dialogs::Ok, false});
        return;
    }
    QString done = texts_.done;
    if (result.skipped > 0)
        done += QStringLiteral("\n有%1行的%2为空，没有导入。")
                    .arg(result.skipped)
                    .arg(kind_.isWords() ? QStringLiteral("单词") : QStringLiteral("句子"));
    context_.dialogs.message(
        {QStringLiteral("提示"), done, Dialogs::Icon::Information, Dialogs::Ok, false});
    // imported is emitted before accept() closes the dialog.
    emit imported();
    accept();
}

void LibraryImportDialog::waitForImport() {
    // Waits up to 60 s for a read, then for the import thread. sendPostedEvents then delivers the
    // queued progress updates and the finished handler before returning.
    if (isReading()) reader_->waitForDone(60000);
    if (!worker_) return;
    worker_->wait();
    QCoreApplication::sendPostedEvents();
}

void LibraryImportDialog::sBitBtn3Click() {
    // close() goes through closeEvent, which refuses while an import runs.
    close();
}

void LibraryImportDialog::closeEvent(QCloseEvent* event) {
    if (worker_) {
        event->ignore();
        return;
    }
    // Cancelling and clearing here make sure no late answer reaches the model or the preview it
    // points into.
    reader_->cancel();
    clearSheet();
    QDialog::closeEvent(event);
}

void LibraryImportDialog::reject() {
    // Escape comes through reject(), which is refused the same way while the import thread exists.
    if (worker_) return;
    reader_->cancel();
    clearSheet();
    QDialog::reject();
}
