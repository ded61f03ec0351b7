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
    sDecimalSpinEdit1->setRange(LibraryImport::kMinPerGroup, 100000);
    sDecimalSpinEdit1->setValue(LibraryImport::kMinPerGroup);
    sCheckBox1 = new QCheckBox(QStringLiteral("去掉首行"), this);
    sCheckBox1->setObjectName(QStringLiteral("sCheckBox1"));
    sComboBox2 = combo("sComboBox2");
    sComboBox3 = combo("sComboBox3");
    sComboBox4 = kind_.isWords() ? combo("sComboBox4") : nullptr;

    auto* top = new QGridLayout;
    top->addWidget(label(texts_.fileLabel), 0, 0);
    top->addWidget(sEdit1, 0, 1, 1, 3);
    top->addWidget(sBitBtn1, 0, 4);
    top->addWidget(label(QStringLiteral("工作表:")), 1, 0);
    top->addWidget(sComboBox1, 1, 1);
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

    sBitBtn2 = new QPushButton(QStringLiteral("导 入"), this);
    sBitBtn2->setObjectName(QStringLiteral("sBitBtn2"));
    sBitBtn3 = new QPushButton(QStringLiteral("取 消"), this);
    sBitBtn3->setObjectName(QStringLiteral("sBitBtn3"));
    // The panel's place stays when it is hidden, so the buttons keep their size.
    auto* progressArea = new QWidget(this);
    auto* areaLayout = new QHBoxLayout(progressArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addWidget(sPanel6);
    for (QPushButton* b : {sBitBtn2, sBitBtn3}) b->setMinimumWidth(110);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(progressArea, 1);
    buttons->addWidget(sBitBtn2);
    buttons->addWidget(sBitBtn3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(label(QStringLiteral("说明:点击下拉框，选择与下面列表中相对应的列名")));
    layout->addLayout(columns);
    layout->addWidget(sDBGrid1, 1);
    layout->addWidget(footer);
    layout->addWidget(sheetNote);
    layout->addLayout(buttons);

    balloon_ = new BalloonHint(this);
    connect(sBitBtn1, &QPushButton::clicked, this, &LibraryImportDialog::sBitBtn1Click);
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
    if (!isImporting() && !event->spontaneous()) FormShow();
}

void LibraryImportDialog::FormShow() {
    sEdit1->clear();
    sComboBox1->clear();
    clearSheet();
    file_.reset();
    sPanel6->hide();
    sProgressBar1->setValue(0);
    sCheckBox1->setChecked(false);
}

void LibraryImportDialog::clearSheet() {
    for (QComboBox* c : {sComboBox2, sComboBox3, sComboBox4}) {
        if (!c) continue;
        c->clear();
        c->addItem(QString());
    }
    model_->setRows(nullptr, 0);
    rows_.clear();
    footer->clear();
    sheetNote->clear();
    sheetNote->hide();
}

void LibraryImportDialog::sBitBtn1Click() {
    const QString path = context_.dialogs.openFile(
        {QStringLiteral("打开"), QString(), QString(), Spreadsheet::fileFilter()});
    if (!path.isEmpty()) loadFile(path);
}

void LibraryImportDialog::loadFile(const QString& path) {
    sEdit1->setText(path);
    sComboBox1->clear();
    clearSheet();
    SheetProblem problem = SheetProblem::None;
    file_ = Spreadsheet::open(path, &problem);
    if (!file_) {
        sEdit1->clear();
        context_.dialogs.message({QStringLiteral("提示"), problemText(problem),
                                  Dialogs::Icon::Warning, Dialogs::Ok, false});
        return;
    }
    sComboBox1->addItems(file_->sheetNames());
    sComboBox1->setCurrentIndex(0);
    sComboBox1Change(0);
}

void LibraryImportDialog::sComboBox1Change(int index) {
    clearSheet();
    if (!file_) return;
    SheetData sheet;
    const SheetProblem problem = file_->readSheet(index, sheet);
    if (problem != SheetProblem::None) {
        context_.dialogs.message({QStringLiteral("提示"), problemText(problem),
                                  Dialogs::Icon::Warning, Dialogs::Ok, false});
        return;
    }
    if (sheet.columnCount == 0) return;
    QStringList names;
    for (int c = 1; c <= sheet.columnCount; ++c) names << QStringLiteral("A%1").arg(c);
    for (QComboBox* c : {sComboBox2, sComboBox3, sComboBox4})
        if (c) c->addItems(names);
    rows_.reserve(sheet.rowCount());
    for (int r = 0; r < sheet.rowCount(); ++r) {
        QStringList row;
        row.reserve(sheet.columnCount);
        for (int c = 0; c < sheet.columnCount; ++c) row << cellText(sheet.cell(r, c));
        rows_ << row;
    }
    model_->setRows(&rows_, sheet.columnCount);
    footer->setText(QStringLiteral("记录数:%1").arg(rows_.size() - 1));
    if (!sheet.note.isEmpty()) {
        sheetNote->setText(sheet.note);
        sheetNote->show();
    }
}

void LibraryImportDialog::hint(QWidget* at, const QString& text) {
    at->setFocus();
    balloon_->showAt(at->mapToGlobal(QPoint(at->width() / 3, 0)), text);
}

ImportPlan LibraryImportDialog::plan() const {
    ImportPlan p;
    p.unit = unit_;
    p.group = intoGroup_ ? group_ : QString();
    p.perGroup = sDecimalSpinEdit1->value();
    p.skipFirst = sCheckBox1->isChecked();
    p.textColumn = sComboBox2->currentIndex() - 1;
    if (kind_.isWords()) {
        p.partOfSpeechColumn = sComboBox3->currentIndex() - 1;
        p.meaningColumn = sComboBox4->currentIndex() - 1;
    } else {
        p.meaningColumn = sComboBox3->currentIndex() - 1;
    }
    return p;
}

void LibraryImportDialog::sBitBtn2Click() {
    if (isImporting()) return;
    if (sEdit1->text().trimmed().isEmpty()) return hint(sBitBtn1, texts_.noFile);
    const ImportPlan p = plan();
    if (rows_.isEmpty() || LibraryImport::entryRows(rows_, p).isEmpty()) {
        context_.dialogs.message({QStringLiteral("提示"), texts_.noRows, Dialogs::Icon::Information,
                                  Dialogs::Ok, false});
        return;
    }
    if (p.textColumn < 0) return hint(sComboBox2, texts_.noTextColumn);
    if (p.meaningColumn < 0)
        return hint(kind_.isWords() ? sComboBox4 : sComboBox3, texts_.noMeaningColumn);

    const QList<LibraryImport::Unstorable> bad =
        LibraryImport::unstorable(rows_, p, kListedRows + 1);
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
        if (answer != Dialogs::Yes) return;
    }

    sBitBtn2->setEnabled(false);
    sBitBtn3->setEnabled(false);
    sProgressBar1->setRange(0, int(LibraryImport::entryRows(rows_, p).size()));
    sProgressBar1->setValue(0);
    sPanel6->show();
    result_ = std::make_shared<ImportResult>();
    const StoreKeys::FieldKeys keys = StoreKeys::FieldKeys::from(context_.settings);
    worker_ = QThread::create([this, result = result_, rows = rows_, p, keys] {
        *result = LibraryImport::run(
            QStringLiteral("User_Data"), kind_, keys, p, rows, [this](int done, int) {
                QMetaObject::invokeMethod(
                    sProgressBar1, [this, done] { sProgressBar1->setValue(done); },
                    Qt::QueuedConnection);
                return true;
            });
        // The worker's own connection goes with it (a restore can then close every one).
        Databases::instance().releaseThread();
    });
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
    if (!result.ok) {
        context_.dialogs.message(
            {QStringLiteral("提示"),
             QStringLiteral("导入没有完成，用户资料保持原样。\n") + result.error,
             Dialogs::Icon::Error, Dialogs::Ok, false});
        return;
    }
    context_.dialogs.message(
        {QStringLiteral("提示"), texts_.done, Dialogs::Icon::Information, Dialogs::Ok, false});
    emit imported();
    accept();
}

void LibraryImportDialog::waitForImport() {
    if (!worker_) return;
    worker_->wait();
    QCoreApplication::sendPostedEvents();
}

void LibraryImportDialog::sBitBtn3Click() {
    close();
}

void LibraryImportDialog::closeEvent(QCloseEvent* event) {
    if (isImporting()) {
        event->ignore();
        return;
    }
    file_.reset();
    clearSheet();
    QDialog::closeEvent(event);
}

void LibraryImportDialog::reject() {
    if (isImporting()) return;
    file_.reset();
    clearSheet();
    QDialog::reject();
}
