#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

// How many review cards are due now ("今日复习：N"), counted on a worker thread so the window never
// waits for it: at start, after every saved verdict, every minute (learning steps come due) and
// just after midnight.
class ReviewDueCount : public QObject {
    Q_OBJECT
  public:
    using WallClock = std::function<qint64()>;  // Unix seconds
    ReviewDueCount(QString userAlias, WallClock now, QObject* parent = nullptr);
    ~ReviewDueCount() override;

    void refresh();
    int count() const { return count_; }  // -1 until first counted
    static QString caption(int count);
    // Waits for a running count (before the learner's file is released or replaced).
    void wait();

  signals:
    void changed(int count);

  private:
    void armMidnight();

    QString alias_;
    WallClock now_;
    QFutureWatcher<int> watcher_;
    QTimer minute_;
    QTimer midnight_;
    int count_ = -1;
    bool again_ = false;
};
