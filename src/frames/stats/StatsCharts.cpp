/*
 * Builds Qt Charts views of the study figures and the texts shown on hover. Each chart function
 * starts from newChart with colours from Colours::forScheme and fills series from StudyStats days,
 * weeks, overviews or books. Most series are joined to axes from positionAxis and countAxis
 * through attach. Hover lambdas copy the data they need, turn the hovered index into text with the
 * matching tip function, and send empty text when the pointer leaves. caption, the tips and
 * todayLine also serve callers directly.
 */
#include "frames/stats/StatsCharts.h"

#include "widgets/SkinManager.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <cmath>

namespace {

using StudyStats::Day;

// Indexed 0..3 for grades 1..4, the same order as Colours::grades and Day::grades.
const char* kGradeNames[] = {"忘记", "困难", "良好", "简单"};

// The short form labels axes, and the long form with the year is used in tips.
QString shortDate(const QDate& d) {
    return d.toString(QStringLiteral("MM-dd"));
}

QString longDate(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QChart* newChart(const QString& title, const StatsCharts::Colours& c) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setBackgroundBrush(c.background);
    chart->setTitleBrush(c.text);
    chart->legend()->setLabelColor(c.text);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Small margins leave most of the frame to the plot.
    chart->setMargins(QMargins(4, 4, 4, 4));
    // Drawing the bars anew on every range change is what the learner waits for: no animation.
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

// Labels take the text colour, grid and axis line take the grid colour, and label text is 11 px.
void styleAxis(QAbstractAxis* axis, const StatsCharts::Colours& c) {
    axis->setLabelsColor(c.text);
    axis->setGridLineColor(c.grid);
    axis->setLinePenColor(c.grid);
    QFont f = axis->labelsFont();
    f.setPixelSize(11);
    axis->setLabelsFont(f);
}

// An axis of day (or week) positions 0..n-1 with a date label every few positions, so a year
// of days stays readable.
QCategoryAxis* positionAxis(const QStringList& labels, const StatsCharts::Colours& c,
                            int wanted = 8) {
    auto* axis = new QCategoryAxis;
    const int n = int(labels.size());
    // The half-step margins centre each position under its bar. With no labels the range is empty
    // and nothing is named.
    axis->setRange(-0.5, n - 0.5);
    axis->setStartValue(-0.5);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // For example, 30 days with 8 wanted labels gives a step of ceil(3.75) = 4.
    const int step = std::max(1, int(std::ceil(n / double(wanted))));
    // Labels count back from the last position, so today (or this week) is always named.
    QList<int> at;
    // With 30 days and a step of 4, labels fall at 29, 25, …, 5 and 1: eight labels, the last
    // always named.
    for (int i = n - 1; i >= 0; i -= step) at.prepend(i);
    for (int i : at) axis->append(labels[i], i);
    axis->setGridLineVisible(false);
    styleAxis(axis, c);
    return axis;
}

QValueAxis* countAxis(double max, const StatsCharts::Colours& c, const QString& title = {}) {
    auto* axis = new QValueAxis;
    // Adds 8% headroom, so a top bar of 50 gives 54 before rounding. A zero maximum still gets a
    // 0..1 range.
    axis->setRange(0, max <= 0 ? 1 : max * 1.08);
    axis->setLabelFormat(QStringLiteral("%d"));
    // Moves the range ends to round tick values.
    axis->applyNiceNumbers();
    if (!title.isEmpty()) {
        axis->setTitleText(title);
        axis->setTitleBrush(c.text);
    }
    styleAxis(axis, c);
    return axis;
}

void hoverBars(QBarSet* set, const StatsCharts::Hover& hover, std::function<QString(int)> text) {
    // With the set as context, the connection ends with the set. Text is built only on entry, and
    // leaving sends empty text.
    QObject::connect(set, &QBarSet::hovered, set, [hover, text = std::move(text)](bool on, int i) {
        hover(on ? text(i) : QString());
    });
}

QStringList dayLabels(const QList<Day>& days) {
    QStringList labels;
    for (const Day& d : days) labels << shortDate(d.date);
    return labels;
}

// An axis is added only once, so several series can share one x and one y, as the retention chart
// does.
void attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    if (!chart->axes(Qt::Horizontal).contains(x)) chart->addAxis(x, Qt::AlignBottom);
    if (!chart->axes(Qt::Vertical).contains(y)) chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
}

}  // namespace

namespace StatsCharts {

QString caption(Kind kind) {
    switch (kind) {
        case Kind::Reviews:
            return QStringLiteral("复习量");
        case Kind::Minutes:
            return QStringLiteral("学习时间");
        case Kind::Retention:
            return QStringLiteral("保持率");
        case Kind::Forecast:
            return QStringLiteral("到期预测");
        case Kind::States:
            return QStringLiteral("卡片状态");
        case Kind::Books:
            return QStringLiteral("课本进度");
    }
    // Reached only for a value outside the enum's names, and it gives an empty caption.
    return {};
}

Colours Colours::forScheme(int scheme) {
    // Each fixed base colour is tinted for the scheme, and the background is the palette's window
    // colour at 106% brightness.
    const auto t = [scheme](QRgb rgb) { return SkinManager::tint(QColor::fromRgb(rgb), scheme); };
    Colours c;
    c.background = SkinManager::palette(scheme).color(QPalette::Window).lighter(106);
    c.text = SkinManager::palette(scheme).color(QPalette::WindowText);
    c.grid = t(0xC4CCD6);
    c.grades = {t(0xD9534F), t(0xF0AD4E), t(0x5CB85C), t(0x3E8ED0)};
    c.accent = t(0x4A7FB5);
    c.target = t(0xD9534F);
    c.states = {t(0x9AA7B5), t(0xF0AD4E), t(0x8CCB6E), t(0x2F8F4E)};
    return c;
}

QString percent(int right, int total) {
    if (total <= 0) return QStringLiteral("—");
    // For example, 7 right of 9 gives qRound(77.8), shown as "78%".
    return QStringLiteral("%1%").arg(qRound(100.0 * right / total));
}

QString reviewsTip(const Day& day) {
    QStringList parts;
    // Grade counts are listed in grade order, followed by the day's total and its right share.
    for (int g = 0; g < 4; ++g)
        parts << QStringLiteral("%1 %2")
                     .arg(QString::fromUtf8(kGradeNames[g]))
                     .arg(day.grades[size_t(g)]);
    return QStringLiteral("%1  复习 %2 次（%3），正确率 %4")
        .arg(longDate(day.date))
        .arg(day.reviews())
        .arg(parts.join(QStringLiteral("，")))
        .arg(percent(day.right(), day.reviews()));
}

QString minutesTip(const Day& day) {
    return QStringLiteral("%1  学习 %2 分钟")
        .arg(longDate(day.date))
        .arg(qRound(day.seconds / 60.0));
}

QString retentionTip(const StudyStats::Week& week) {
    return QStringLiteral("%1 至 %2  成熟卡片复习 %3 次，答对 %4 次，保持率 %5")
        .arg(longDate(week.first), longDate(week.last))
        .arg(week.matureReviews)
        .arg(week.matureRight)
        .arg(percent(week.matureRight, week.matureReviews));
}

QString forecastTip(const QDate& today, int offset, int cards) {
    // Offset 0 includes overdue cards, and later offsets are counted from today.
    const QString when = offset == 0   ? QStringLiteral("今天（含逾期）")
                         : offset == 1 ? QStringLiteral("明天")
                                       : QStringLiteral("%1天后").arg(offset);
    return QStringLiteral("%1 %2  到期 %3 张")
        .arg(longDate(today.addDays(offset)), when)
        .arg(cards);
}

QString stateName(int state) {
    static const char* names[] = {"新卡片", "学习中", "较新", "成熟"};
    // Any state outside 0..3 gives an empty name.
    return state >= 0 && state < 4 ? QString::fromUtf8(names[state]) : QString();
}

QString stateTip(int state, int cards, int total) {
    return QStringLiteral("%1：%2 张（%3）")
        .arg(stateName(state))
        .arg(cards)
        .arg(percent(cards, total));
}

QString bookLabel(const StudyStats::Book& book) {
    // Kind 1 books are marked as sentences, and every other kind as words.
    return book.name + (book.kind == 1 ? QStringLiteral("（句子）") : QStringLiteral("（单词）"));
}

QString bookTip(const StudyStats::Book& book) {
    return QStringLiteral("%1：共 %2 个，已学 %3 个，已掌握 %4 个")
        .arg(bookLabel(book))
        .arg(book.size)
        .arg(book.met)
        .arg(book.mature);
}

QString todayLine(const StudyStats::Range& range, std::optional<int> dueTomorrow) {
    // With no days, a default-constructed Day stands for today, and the right share then shows a
    // dash.
    const Day today = range.days.isEmpty() ? Day{} : range.days.last();
    return QStringLiteral("今天：学习 %1 分钟　复习 %2 张（%3 次）　正确率 %4　明天到期 %5 张")
        .arg(qRound(today.seconds / 60.0))
        .arg(range.cardsToday)
        .arg(today.reviews())
        .arg(percent(today.right(), today.reviews()))
        .arg(dueTomorrow ? QString::number(*dueTomorrow) : QStringLiteral("—"));
}

QChart* reviews(const StudyStats::Range& range, const Colours& c, const Hover& hover) {
    QChart* chart = newChart(QStringLiteral("每日复习量（按评分）"), c);
    auto* series = new QStackedBarSeries;
    series->setBarWidth(0.8);
    int max = 0;
    // Because the grade sets stack, the axis must reach the largest daily total, not the largest
    // single grade.
    for (const Day& d : range.days) max = std::max(max, d.reviews());
    // The copy captured by the tips keeps each bar index mapped to its day. days.value gives a
    // default Day for an index out of range.
    const QList<Day> days = range.days;
    for (int g = 0; g < 4; ++g) {
        auto* set = new QBarSet(QString::fromUtf8(kGradeNames[g]));
        set->setColor(c.grades[size_t(g)]);
        set->setBorderColor(c.grades[size_t(g)]);
        set->setLabelColor(c.text);
        for (const Day& d : days) *set << d.grades[size_t(g)];
        hoverBars(set, hover, [days](int i) { return reviewsTip(days.value(i)); });
        series->append(set);
    }
    attach(chart, series, positionAxis(dayLabels(days), c),
           countAxis(max, c, QStringLiteral("次")));
    return chart;
}

QChart* minutes(const StudyStats::Range& range, const Colours& c, const Hover& hover) {
    QChart* chart = newChart(QStringLiteral("每日学习时间"), c);
    chart->legend()->hide();
    auto* series = new QBarSeries;
    series->setBarWidth(0.8);
    auto* set = new QBarSet(QStringLiteral("分钟"));
    set->setColor(c.accent);
    set->setBorderColor(c.accent);
    double max = 0;
    for (const Day& d : range.days) {
        *set << d.seconds / 60.0;
        max = std::max(max, d.seconds / 60.0);
    }
    const QList<Day> days = range.days;
    hoverBars(set, hover, [days](int i) { return minutesTip(days.value(i)); });
    series->append(set);
    attach(chart, series, positionAxis(dayLabels(days), c),
           countAxis(max, c, QStringLiteral("分钟")));
    return chart;
}

QChart* retention(const StudyStats::Range& range, double desired, const Colours& c,
                  const Hover& hover) {
    QChart* chart = newChart(QStringLiteral("每周保持率（成熟卡片，间隔≥21天）"), c);
    const QList<StudyStats::Week> weeks = StudyStats::weeks(range.days);
    QStringList labels;
    for (const auto& w : weeks) labels << shortDate(w.first);
    QAbstractAxis* x = positionAxis(labels, c);
    auto* y = new QValueAxis;
    // Percent from 0 to 100 with six ticks, one every 20%.
    y->setRange(0, 100);
    y->setLabelFormat(QStringLiteral("%d%"));
    y->setTickCount(6);
    styleAxis(y, c);

    auto* target = new QLineSeries;
    target->setName(QStringLiteral("期望保持率 %1%").arg(qRound(desired * 100)));
    target->setPen(QPen(c.target, 2, Qt::DashLine));
    *target << QPointF(-0.5, desired * 100) << QPointF(weeks.size() - 0.5, desired * 100);
    attach(chart, target, x, y);

    auto* line = new QLineSeries;
    line->setName(QStringLiteral("实际保持率"));
    line->setPen(QPen(c.accent, 2));
    auto* points = new QScatterSeries;
    points->setColor(c.accent);
    points->setBorderColor(c.accent);
    points->setMarkerSize(9);
    for (int i = 0; i < weeks.size(); ++i) {
        // Weeks without mature reviews get no point, so the line joins the nearest weeks that have
        // data.
        if (weeks[i].matureReviews == 0) continue;
        const QPointF p(i, 100.0 * weeks[i].matureRight / weeks[i].matureReviews);
        *line << p;
        *points << p;
    }
    attach(chart, line, x, y);
    attach(chart, points, x, y);
    // Hides the scatter series' legend entry, so the legend shows only the target and the actual
    // line.
    chart->legend()->markers(points).value(0)->setVisible(false);
    const auto tip = [weeks, hover](const QPointF& p, bool on) {
        // Both the line and the points report a position. It is rounded to the nearest week index,
        // and anything outside the weeks clears the text.
        const int i = qRound(p.x());
        hover(on && i >= 0 && i < weeks.size() ? retentionTip(weeks[i]) : QString());
    };
    QObject::connect(points, &QScatterSeries::hovered, points, tip);
    QObject::connect(line, &QLineSeries::hovered, line, tip);
    return chart;
}

QChart* forecast(const StudyStats::Overview& o, const QDate& today, const Colours& c,
                 const Hover& hover) {
    // The title carries the number of forecast days.
    QChart* chart = newChart(QStringLiteral("未来 %1 天到期预测").arg(o.forecast.size()), c);
    chart->legend()->hide();
    auto* series = new QBarSeries;
    series->setBarWidth(0.8);
    auto* set = new QBarSet(QStringLiteral("到期"));
    set->setColor(c.accent);
    set->setBorderColor(c.accent);
    int max = 0;
    QStringList labels;
    for (int i = 0; i < o.forecast.size(); ++i) {
        *set << o.forecast[i];
        max = std::max(max, o.forecast[i]);
        // Position 0 is labelled today, and the rest get their dates.
        labels << (i == 0 ? QStringLiteral("今天") : shortDate(today.addDays(i)));
    }
    const QList<int> due = o.forecast;
    hoverBars(set, hover, [due, today](int i) { return forecastTip(today, i, due.value(i)); });
    series->append(set);
    attach(chart, series, positionAxis(labels, c), countAxis(max, c, QStringLiteral("张")));
    return chart;
}

QChart* states(const StudyStats::Overview& o, const Colours& c, const Hover& hover) {
    QChart* chart = newChart(QStringLiteral("卡片状态（共 %1 张）").arg(o.states.total()), c);
    chart->legend()->setAlignment(Qt::AlignRight);
    auto* series = new QPieSeries;
    // The hole turns the pie into a ring.
    series->setHoleSize(0.35);
    const int counts[] = {o.states.fresh, o.states.learning, o.states.young, o.states.mature};
    const int total = o.states.total();
    for (int s = 0; s < 4; ++s) {
        auto* slice = series->append(QStringLiteral("%1 %2").arg(stateName(s)).arg(counts[s]),
                                     std::max(counts[s], 0));
        slice->setColor(c.states[size_t(s)]);
        slice->setBorderColor(c.background);
        slice->setLabelColor(c.text);
        // Empty states keep their legend entry but get no slice label.
        slice->setLabelVisible(counts[s] > 0);
        const QString text = stateTip(s, counts[s], total);
        QObject::connect(slice, &QPieSlice::hovered, slice, [slice, hover, text](bool on) {
            // The slice is pulled out while hovered and put back when the pointer leaves.
            slice->setExploded(on);
            hover(on ? text : QString());
        });
    }
    chart->addSeries(series);
    return chart;
}

QChart* books(const QList<StudyStats::Book>& books, const Colours& c, const Hover& hover) {
    QChart* chart = newChart(QStringLiteral("各课本的学习进度"), c);
    // Horizontal bars run from the bottom up: reversed, the catalogue reads from the top.
    const QList<StudyStats::Book> list(books.rbegin(), books.rend());
    auto* series = new QHorizontalBarSeries;
    series->setBarWidth(0.75);
    const char* names[] = {"总数", "已学", "已掌握"};
    const QColor colours[] = {c.grid, c.accent, c.states[3]};
    int max = 0;
    QStringList labels;
    for (const auto& b : list) {
        labels << bookLabel(b);
        max = std::max(max, b.size);
    }
    // Within a group too the first set is drawn lowest: added last, the total heads each book,
    // and the legend is read back in the order of the names.
    for (int k = 2; k >= 0; --k) {
        auto* set = new QBarSet(QString::fromUtf8(names[k]));
        set->setColor(colours[k]);
        set->setBorderColor(colours[k]);
        // k 0 is the book's size, 1 the items met and 2 the mature ones.
        for (const auto& b : list) *set << (k == 0 ? b.size : k == 1 ? b.met : b.mature);
        // The tips capture the reversed list, so a bar's index names the same book it is drawn
        // for.
        hoverBars(set, hover, [list](int i) { return bookTip(list.value(i)); });
        series->append(set);
    }
    // One category per book in reversed order. It is attached by hand because the value axis lies
    // along the bottom here.
    auto* y = new QBarCategoryAxis;
    y->append(labels);
    styleAxis(y, c);
    y->setGridLineVisible(false);
    chart->addSeries(series);
    chart->legend()->setReverseMarkers(true);
    chart->addAxis(y, Qt::AlignLeft);
    // The value axis reaches the largest book size, since the total bar is always the longest.
    QValueAxis* x = countAxis(max, c, QStringLiteral("个"));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(y);
    series->attachAxis(x);
    return chart;
}

}  // namespace StatsCharts
