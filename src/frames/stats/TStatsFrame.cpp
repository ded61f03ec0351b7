/*
 * Implements the statistics frame: a today line, chart and range buttons, a stack holding the
 * chart view or a message, and two export buttons. StartFrame restores the saved chart and range
 * and queues the queries; submit runs each query on a one-thread pool and hands its result back on
 * the GUI thread, where it is cached in ranges_, overview_ or books_. showChart draws from those
 * caches, or shows a waiting or empty message when its figures are absent. Button clicks change
 * days_ or kind_, save them to settings and redraw, and closeFrame drops queued jobs and releases
 * the worker's connections.
 */
#include "frames/stats/TStatsFrame.h"

#include "core/AtomicFile.h"

#include "components/ShellState.h"
#include "core/Dialogs.h"
#include "core/Settings.h"
#include "frames/stats/ReviewLogCsv.h"
#include "store/Databases.h"
#include "store/StoreKeys.h"
#include "widgets/SkinManager.h"

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// Settings section for the saved range, chart kind and export folder.
const QString kSection = QStringLiteral("StatsFrame");
// The learner's library, read-only for this frame's worker: no write lock, no page check.
const QString kLibrary = QStringLiteral("Stats_Data");
// Alias under which book files are opened, one at a time, while their sizes are counted.
const QString kBook = QStringLiteral("Stats_Book");

// Called only from pool jobs, which all run on the frame's single worker thread.
QSqlDatabase library() {
    return Databases::instance().database(kLibrary);
}

// Every button gets the same text-only look and a minimum size of 64 by 28 pixels; the constructor
// groups the checkable ones.
QToolButton* makeButton(const QString& name, const QString& caption, bool checkable) {
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setText(caption);
    b->setCheckable(checkable);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumHeight(28);
    b->setMinimumWidth(64);
    return b;
}

// The desired retention the review schedules for (kept in range as the review does).
double desiredRetention(const Settings& settings) {
    // A setting that cannot be parsed gives 0.90, and a parsed value is clamped: "1.2" gives 0.97
    // and "0.5" gives 0.70.
    bool ok = false;
    const double r =
        settings.readString(QStringLiteral("Review"), QStringLiteral("Retention"), "0.90")
            .toDouble(&ok);
    return ok ? std::clamp(r, 0.70, 0.97) : 0.90;
}

QHash<QString, QString> bookNames(const QList<StudyStats::Book>& books) {
    QHash<QString, QString> names;
    // Keyed the way ReviewLogCsv identifies books, so the CSV can name each book; a later book
    // with the same key replaces an earlier one.
    for (const auto& b : books) names.insert(ReviewLogCsv::bookKey(b.file, b.kind), b.name);
    return names;
}

}  // namespace

TStatsFrame::TStatsFrame(FrameContext& context, QWidget* parent)
    : StudyFrame(context, QStringLiteral("StatsFrame"), Shell::StatsFrame, parent),
      todayLabel_(new QLabel),
      stack_(new QStackedWidget),
      view_(new QChartView),
      message_(new QLabel),
      exportImage_(
          makeButton(QStringLiteral("ExportImageButton"), QStringLiteral("导出图片"), false)),
      exportData_(
          makeButton(QStringLiteral("ExportDataButton"), QStringLiteral("导出数据"), false)) {
    // With a single thread the jobs run one after another in submission order, so StartFrame's
    // request order is the order in which figures arrive.
    pool_.setMaxThreadCount(1);
    // One thread for the frame's life keeps its connection open between queries.
    pool_.setExpiryTimeout(-1);
    // Points the frame's own read-only alias at the file User_Data uses, or at the default library
    // file when User_Data has no path.
    const QString userFile = Databases::instance().relativePath(QStringLiteral("User_Data"));
    Databases::instance().bind(kLibrary,
                               userFile.isEmpty() ? QStringLiteral("data\\u_Data.dat") : userFile,
                               Databases::Access::ReadOnly);

    todayLabel_->setObjectName(QStringLiteral("TodayLabel"));
    QFont big = todayLabel_->font();
    big.setPixelSize(15);
    big.setBold(true);
    todayLabel_->setFont(big);
    // Placeholder until the selected range's figures come back.
    todayLabel_->setText(QStringLiteral("今天：正在统计…"));

    auto* top = new QHBoxLayout;
    top->addWidget(todayLabel_, 1);
    top->addWidget(exportImage_);
    top->addWidget(exportData_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    auto* chartGroup = new QButtonGroup(this);
    // Button k stands for Kind k, which lets updateButtons check the button at int(kind_).
    for (int k = 0; k < StatsCharts::kKinds; ++k) {
        const auto kind = StatsCharts::Kind(k);
        QToolButton* b = makeButton(QStringLiteral("ChartButton%1").arg(k + 1),
                                    StatsCharts::caption(kind), true);
        chartGroup->addButton(b);
        connect(b, &QToolButton::clicked, this, [this, kind] { chartButtonClick(kind); });
        chartButtons_ << b;
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    auto* rangeGroup = new QButtonGroup(this);
    const QString rangeCaptions[] = {QStringLiteral("近30天"), QStringLiteral("近90天"),
                                     QStringLiteral("近一年")};
    // The three captions follow kRanges' order, and rangeButtons_ keeps that order for
    // updateButtons.
    for (int i = 0; i < 3; ++i) {
        const int days = kRanges[i];
        QToolButton* b =
            makeButton(QStringLiteral("RangeButton%1").arg(days), rangeCaptions[i], true);
        rangeGroup->addButton(b);
        connect(b, &QToolButton::clicked, this, [this, days] { rangeButtonClick(days); });
        rangeButtons_ << b;
        buttons->addWidget(b);
    }

    view_->setObjectName(QStringLiteral("StatsChartView"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(300, 200);
    message_->setObjectName(QStringLiteral("StatsMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    QFont note = message_->font();
    note.setPixelSize(15);
    message_->setFont(note);
    // The view is the stack's first page and the message its second; currentChart tells them apart
    // by the current widget.
    stack_->addWidget(view_);
    stack_->addWidget(message_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(stack_, 1);

    connect(exportImage_, &QToolButton::clicked, this, &TStatsFrame::exportImageClick);
    connect(exportData_, &QToolButton::clicked, this, &TStatsFrame::exportDataClick);
    // Redraws the current chart in the new colours when the skin changes.
    connect(&SkinManager::instance(), &SkinManager::changed, this, [this] { showChart(); });
}

TStatsFrame::~TStatsFrame() {
    // Waits for the worker before the frame's members go away.
    closeFrame();
}

FrameTraits TStatsFrame::traits() {
    return {};
}

void TStatsFrame::StartFrame() {
    // Keeps a time set through setNow before the start; otherwise the start moment fixes today's
    // date for every query in the frame's life.
    if (!now_.isValid()) now_ = QDateTime::currentDateTime();
    const int days = context_.settings.readInteger(kSection, QStringLiteral("Range"), 30);
    // A saved range not in kRanges falls back to 30 days, and a saved kind outside 0..kKinds-1
    // falls back to the first chart.
    days_ =
        std::find(std::begin(kRanges), std::end(kRanges), days) != std::end(kRanges) ? days : 30;
    const int kind = context_.settings.readInteger(kSection, QStringLiteral("Chart"), 0);
    kind_ = StatsCharts::Kind(kind >= 0 && kind < StatsCharts::kKinds ? kind : 0);
    updateButtons();
    // The chart asked for first, then what the other buttons show, so a switch finds it ready.
    requestRange(days_);
    requestOverview();
    // days_ comes up again in this loop, but requestRange skips it because it is already
    // requested.
    for (int d : kRanges) requestRange(d);
    // The books open every book file: last, so nothing else waits for them.
    requestBooks();
    // No result can have been handled yet, since done handlers run from the event loop, so this
    // shows the waiting message at once.
    showChart();
}

void TStatsFrame::closeFrame() {
    // clear drops jobs that have not started, so only the running job is waited for.
    pool_.clear();
    // The worker's connections go with it, before the library may be replaced by a restore.
    QtConcurrent::run(&pool_, [] { Databases::instance().releaseThread(); }).waitForFinished();
    pool_.waitForDone();
}

// The watcher is parented to the frame and its finished signal is handled on the GUI thread, so
// done may touch widgets. pending_ counts jobs whose done has not yet run, for waitForFigures.
template <class T>
void TStatsFrame::submit(std::function<T()> job, std::function<void(T)> done) {
    auto* watcher = new QFutureWatcher<T>(this);
    ++pending_;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done] {
        --pending_;
        done(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(&pool_, std::move(job)));
}

void TStatsFrame::requestRange(int days) {
    // Each range is read at most once per frame; later clicks use the cached Range.
    if (requested_.contains(days)) return;
    requested_.insert(days);
    // Copied so the worker job never reads the frame's members.
    const QDateTime now = now_;
    submit<StudyStats::Range>(
        [now, days] {
            QSqlDatabase db = library();
            // An unopenable library gives an empty Range, which shows as the empty message.
            return db.isOpen() ? StudyStats::readRange(db, now, days)
                               : StudyStats::readRange(db, now, 0);
        },
        [this, days](StudyStats::Range range) {
            ranges_.insert(days, range);
            // A result for a range other than the selected one is only cached; the label and the
            // range charts follow the selected range.
            if (days != days_) return;
            updateToday();
            // The kinds up to Retention (reviews, minutes, retention) are the range charts.
            if (kind_ <= StatsCharts::Kind::Retention) showChart();
        });
}

void TStatsFrame::requestOverview() {
    if (overviewRequested_) return;
    overviewRequested_ = true;
    const QDateTime now = now_;
    submit<StudyStats::Overview>(
        [now] {
            QSqlDatabase db = library();
            // An unopenable library gives a default Overview with no forecast and zero states,
            // which shows as "no cards".
            return db.isOpen() ? StudyStats::readOverview(db, now, kForecastDays)
                               : StudyStats::Overview{};
        },
        [this](StudyStats::Overview o) {
            overview_ = std::move(o);
            updateToday();
            // Only the two charts drawn from the overview are redrawn.
            if (kind_ == StatsCharts::Kind::Forecast || kind_ == StatsCharts::Kind::States)
                showChart();
        });
}

void TStatsFrame::requestBooks() {
    if (booksRequested_) return;
    booksRequested_ = true;
    submit<QList<StudyStats::Book>>(
        [] {
            QSqlDatabase db = library();
            if (!db.isOpen()) return QList<StudyStats::Book>{};
            // Both calls run on the worker, which opens the catalogue and every book file there.
            return StudyStats::readBooks(db, StudyStats::catalogueBooks(kBook, db));
        },
        [this](QList<StudyStats::Book> books) {
            books_ = std::move(books);
            if (kind_ == StatsCharts::Kind::Books) showChart();
        });
}

void TStatsFrame::updateToday() {
    if (!ranges_.contains(days_)) return;
    // The due count appears once the overview has arrived; before that todayLine receives nullopt.
    todayLabel_->setText(StatsCharts::todayLine(
        ranges_[days_], overview_ ? std::optional<int>(overview_->dueTomorrow()) : std::nullopt));
}

QChart* TStatsFrame::currentChart() const {
    // Null while the message page shows, even if the view still holds an older chart.
    return stack_->currentWidget() == view_ ? view_->chart() : nullptr;
}

void TStatsFrame::showMessage(const QString& text) {
    message_->setText(text);
    stack_->setCurrentWidget(message_);
}

void TStatsFrame::showChart() {
    using StatsCharts::Kind;
    const StatsCharts::Colours colours =
        StatsCharts::Colours::forScheme(SkinManager::instance().scheme());
    // The message page is filled with the scheme's chart background.
    QPalette p = message_->palette();
    p.setColor(QPalette::Window, colours.background);
    message_->setAutoFillBackground(true);
    message_->setPalette(p);
    const auto hover = [this](const QString& text) { onHover(text); };
    // Range charts need the selected range, the books chart needs the books, and the forecast and
    // states charts need the overview.
    const bool ready = kind_ <= Kind::Retention ? ranges_.contains(days_)
                       : kind_ == Kind::Books   ? books_.has_value()
                                                : overview_.has_value();
    if (!ready) {
        showMessage(QStringLiteral("正在统计…"));
        return;
    }
    QChart* chart = nullptr;
    QString empty;
    const StudyStats::Range& range = ranges_[days_];
    // Shared by the reviews and retention charts, which both need at least one review in the
    // range.
    const bool noReviews = std::all_of(range.days.begin(), range.days.end(),
                                       [](const StudyStats::Day& d) { return d.reviews() == 0; });
    switch (kind_) {
        case Kind::Reviews:
            if (noReviews)
                empty = QStringLiteral("这段时间还没有复习记录。");
            else
                chart = StatsCharts::reviews(range, colours, hover);
            break;
        case Kind::Minutes:
            if (std::all_of(range.days.begin(), range.days.end(),
                            [](const StudyStats::Day& d) { return d.seconds == 0; }))
                empty = QStringLiteral("这段时间还没有学习时间的记录。");
            else
                chart = StatsCharts::minutes(range, colours, hover);
            break;
        case Kind::Retention:
            if (noReviews)
                empty = QStringLiteral("这段时间还没有复习记录。");
            else
                chart = StatsCharts::retention(range, desiredRetention(context_.settings), colours,
                                               hover);
            break;
        case Kind::Forecast:
            // Forecast and States need at least one card in any state, so a library holding only
            // new cards still draws.
            if (overview_->states.total() == 0)
                empty = QStringLiteral("还没有复习卡片。");
            else
                chart = StatsCharts::forecast(*overview_, now_.date(), colours, hover);
            break;
        case Kind::States:
            if (overview_->states.total() == 0)
                empty = QStringLiteral("还没有复习卡片。");
            else
                chart = StatsCharts::states(*overview_, colours, hover);
            break;
        case Kind::Books:
            if (books_->isEmpty())
                empty = QStringLiteral("没有可统计的课本。");
            else
                chart = StatsCharts::books(*books_, colours, hover);
            break;
    }
    // QChartView::setChart does not delete the chart it replaces, so the old chart is deleted once
    // the new one is set; on the message branch the old chart stays in the view.
    QChart* old = view_->chart();
    if (chart) {
        view_->setChart(chart);
        view_->setBackgroundBrush(colours.background);
        stack_->setCurrentWidget(view_);
        delete old;
    } else {
        showMessage(
            empty +
            QStringLiteral("\n完成“今日复习”后，这里会显示你的复习量、学习时间和记忆保持率。"));
    }
    // Clears any hover text left over from the previous chart.
    onHover(QString());
    emit chartShown();
}

void TStatsFrame::onHover(const QString& text) {
    // Stored for hoverText; empty text also hides the tooltip.
    hover_ = text;
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), text, view_);
}

void TStatsFrame::updateButtons() {
    for (int i = 0; i < rangeButtons_.size(); ++i) {
        rangeButtons_[i]->setChecked(kRanges[i] == days_);
        // The range buttons only affect the range charts, so they are disabled for forecast,
        // states and books.
        rangeButtons_[i]->setEnabled(kind_ <= StatsCharts::Kind::Retention);
    }
    for (int k = 0; k < chartButtons_.size(); ++k) chartButtons_[k]->setChecked(k == int(kind_));
}

void TStatsFrame::rangeButtonClick(int days) {
    // Only the three kRanges values are accepted.
    if (std::find(std::begin(kRanges), std::end(kRanges), days) == std::end(kRanges)) return;
    days_ = days;
    context_.settings.writeInteger(kSection, QStringLiteral("Range"), days);
    updateButtons();
    // Does nothing when the range was already requested; showChart then shows either the cached
    // figures or the waiting message.
    requestRange(days);
    updateToday();
    showChart();
}

void TStatsFrame::chartButtonClick(StatsCharts::Kind kind) {
    kind_ = kind;
    // Saved as an integer, which StartFrame checks against kKinds on the next start.
    context_.settings.writeInteger(kSection, QStringLiteral("Chart"), int(kind));
    updateButtons();
    showChart();
}

QString TStatsFrame::exportFolder() const {
    // The folder of the last export, or the home folder before the first one.
    return context_.settings.readString(kSection, QStringLiteral("ExportFolder"), QDir::homePath());
}

void TStatsFrame::exportImageClick() {
    QChart* chart = currentChart();
    // currentChart is null while a message shows, so there is nothing to grab.
    if (!chart) {
        context_.dialogs.message({QStringLiteral("提示"), QStringLiteral("当前没有可导出的图表。"),
                                  Dialogs::Icon::Information, Dialogs::Ok, false});
        return;
    }
    // The default name holds the chart caption and now_'s date in ISO form.
    const QString name = QStringLiteral("学习统计-%1-%2.png")
                             .arg(StatsCharts::caption(kind_), now_.date().toString(Qt::ISODate));
    QString path = context_.dialogs.saveFile(
        {QStringLiteral("导出图片"), exportFolder(), name, QStringLiteral("PNG 图片 (*.png)")});
    if (path.isEmpty()) return;
    // A name typed without an extension gets .png; any other extension is kept.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
    context_.settings.writeString(kSection, QStringLiteral("ExportFolder"),
                                  QFileInfo(path).absolutePath());
    onHover(QString());
    // Grabs the whole view at its on-screen size.
    const QPixmap picture = view_->grab();
    QByteArray png;
    QBuffer buffer(&png);
    QString error;
    // The PNG is encoded in memory and then written in one atomic step; if opening the buffer or
    // encoding fails, nothing is written and error stays empty.
    const bool ok = buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG") &&
                    writeFileAtomically(path, png, &error);
    context_.dialogs.message(
        {QStringLiteral("提示"),
         ok ? QStringLiteral("图表已保存到“%1”。").arg(QDir::toNativeSeparators(path))
            : QStringLiteral("无法保存图片“%1”（%2）").arg(QDir::toNativeSeparators(path), error),
         ok ? Dialogs::Icon::Information : Dialogs::Icon::Error, Dialogs::Ok, false});
}

void TStatsFrame::exportDataClick() {
    // Only one CSV export at a time; the button also stays disabled until the result comes back.
    if (exporting_) return;
    const QString name = QStringLiteral("复习记录-%1.csv").arg(now_.date().toString(Qt::ISODate));
    QString path = context_.dialogs.saveFile(
        {QStringLiteral("导出数据"), exportFolder(), name, QStringLiteral("CSV 文件 (*.csv)")});
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    context_.settings.writeString(kSection, QStringLiteral("ExportFolder"),
                                  QFileInfo(path).absolutePath());
    const StoreKeys::FieldKeys keys = StoreKeys::FieldKeys::from(context_.settings);
    // A copy of the books if they have arrived, so the job reads no frame member; otherwise the
    // job reads the catalogue itself.
    const std::optional<QList<StudyStats::Book>> books = books_;
    exporting_ = true;
    exportData_->setEnabled(false);
    // Queued behind any figures still pending on the single worker.
    submit<ReviewLogCsv::Result>(
        [path, keys, books] {
            QSqlDatabase db = library();
            if (!db.isOpen())
                return ReviewLogCsv::Result{0, QStringLiteral("无法打开用户资料文件")};
            const QList<StudyStats::Book> list =
                books ? *books : StudyStats::catalogueBooks(kBook, db);
            return ReviewLogCsv::write(db, path, bookNames(list), keys);
        },
        [this, path](ReviewLogCsv::Result result) {
            exporting_ = false;
            exportData_->setEnabled(true);
            // When result.error is set it is the message; otherwise rows is the number of records
            // written.
            context_.dialogs.message(
                {QStringLiteral("提示"),
                 result.error ? *result.error
                              : QStringLiteral("已导出 %1 条复习记录到“%2”。")
                                    .arg(result.rows)
                                    .arg(QDir::toNativeSeparators(path)),
                 result.error ? Dialogs::Icon::Error : Dialogs::Icon::Information, Dialogs::Ok,
                 false});
        });
}

// pending_ only falls in the finished handlers, which run from the event loop, so the loop is
// pumped in slices of at most 20 ms until every submitted job has answered.
void TStatsFrame::waitForFigures() {
    while (pending_ > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
