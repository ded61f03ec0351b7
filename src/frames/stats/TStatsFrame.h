#pragma once

#include "components/StudyFrame.h"
#include "frames/stats/StatsCharts.h"
#include "frames/stats/StudyStats.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QThreadPool>
#include <functional>
#include <optional>

class QChart;
class QChartView;
class QLabel;
class QStackedWidget;
class QToolButton;

// "学习统计": today's figures in one line and one chart at a time (reviews, study time,
// retention, due forecast, card states, books), chosen with buttons, over 30, 90 or 365 days;
// the visible chart exported as PNG and the review log as CSV. Every query runs on a worker
// thread of the frame's own, on a read-only connection to the learner's library.
class TStatsFrame : public StudyFrame {
    Q_OBJECT
  public:
    TStatsFrame(FrameContext& context, QWidget* parent = nullptr);
    ~TStatsFrame() override;

    static FrameTraits traits();
    static constexpr int kRanges[] = {30, 90, 365};
    static constexpr int kForecastDays = 30;

    void StartFrame() override;
    void closeFrame() override;

    // The range buttons (days) and the chart buttons.
    void rangeButtonClick(int days);
    void chartButtonClick(StatsCharts::Kind kind);
    // "导出图片", "导出数据".
    void exportImageClick();
    void exportDataClick();

    // The moment the figures are read for (tests fix it before the start).
    void setNow(const QDateTime& now) { now_ = now; }
    int rangeDays() const { return days_; }
    StatsCharts::Kind chartKind() const { return kind_; }
    // The chart showing, or none while figures are read or when there is nothing to show.
    QChart* currentChart() const;
    QChartView* chartView() const { return view_; }
    // The text of the last hover over the chart (empty when the pointer left).
    QString hoverText() const { return hover_; }
    // Runs the event loop until every query asked for so far has answered (tests, benchmark).
    void waitForFigures();

  signals:
    // A chart (or the empty state) has been put on screen.
    void chartShown();

  private:
    template <class T>
    void submit(std::function<T()> job, std::function<void(T)> done);
    void requestRange(int days);
    void requestOverview();
    void requestBooks();
    void updateToday();
    void showChart();
    void showMessage(const QString& text);
    void onHover(const QString& text);
    void updateButtons();
    QString exportFolder() const;

    QLabel* todayLabel_;
    QStackedWidget* stack_;
    QChartView* view_;
    QLabel* message_;
    QList<QToolButton*> rangeButtons_;
    QList<QToolButton*> chartButtons_;
    QToolButton* exportImage_;
    QToolButton* exportData_;

    QThreadPool pool_;
    int pending_ = 0;
    bool exporting_ = false;
    QDateTime now_;
    int days_ = 30;
    StatsCharts::Kind kind_ = StatsCharts::Kind::Reviews;
    QHash<int, StudyStats::Range> ranges_;
    QSet<int> requested_;
    std::optional<StudyStats::Overview> overview_;
    bool overviewRequested_ = false;
    std::optional<QList<StudyStats::Book>> books_;
    bool booksRequested_ = false;
    QString hover_;
};
