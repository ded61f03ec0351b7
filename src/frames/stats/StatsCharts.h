#pragma once

#include "frames/stats/StudyStats.h"

#include <QColor>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QChart;

// The charts of the statistics frame, made from the figures, and the texts shown when the
// pointer rests on a bar, slice or point.
namespace StatsCharts {

enum class Kind { Reviews, Minutes, Retention, Forecast, States, Books };
constexpr int kKinds = 6;
QString caption(Kind kind);

// Colours of the charts under a skin scheme.
struct Colours {
    QColor background, text, grid;
    std::array<QColor, 4> grades;  // again, hard, good, easy
    QColor accent;                 // single-series bars and the retention line
    QColor target;                 // the desired retention
    std::array<QColor, 4> states;  // new, learning, young, mature
    static Colours forScheme(int scheme);
};

// Called with the text of what the pointer rests on, or an empty text when it leaves.
using Hover = std::function<void(const QString&)>;

// The hover texts.
QString reviewsTip(const StudyStats::Day& day);
QString minutesTip(const StudyStats::Day& day);
QString retentionTip(const StudyStats::Week& week);
QString forecastTip(const QDate& today, int offset, int cards);
QString stateTip(int state, int cards, int total);
QString bookTip(const StudyStats::Book& book);

// The top line: today's minutes, cards, right share and tomorrow's due cards (a dash until they
// are known).
QString todayLine(const StudyStats::Range& range, std::optional<int> dueTomorrow);

// Percent of right answers, "—" without reviews.
QString percent(int right, int total);

// The state names (new, learning, young, mature) and a book's label.
QString stateName(int state);
QString bookLabel(const StudyStats::Book& book);

QChart* reviews(const StudyStats::Range& range, const Colours& c, const Hover& hover);
QChart* minutes(const StudyStats::Range& range, const Colours& c, const Hover& hover);
// desired: the desired retention (0..1).
QChart* retention(const StudyStats::Range& range, double desired, const Colours& c,
                  const Hover& hover);
QChart* forecast(const StudyStats::Overview& o, const QDate& today, const Colours& c,
                 const Hover& hover);
QChart* states(const StudyStats::Overview& o, const Colours& c, const Hover& hover);
QChart* books(const QList<StudyStats::Book>& books, const Colours& c, const Hover& hover);

}  // namespace StatsCharts
