/*
 * Keeps the count of review cards due for one learner alias up to date by running
 * ReviewStore::dueCount on a worker thread, so the caller's thread never blocks on it. A repeating
 * one-minute timer, a single-shot timer re-armed each day for just after midnight, and outside
 * calls to refresh all start a count. Only one count runs at a time: a request that arrives
 * mid-count sets again_. The watcher's finished handler then publishes the result and starts that
 * one extra count.
 */
#include "shell/ReviewDueCount.h"

#include "review/ReviewStore.h"
#include "store/Databases.h"

#include <QDateTime>
#include <QtConcurrent>
#include <utility>

ReviewDueCount::ReviewDueCount(QString userAlias, WallClock now, QObject* parent)
    : QObject(parent), alias_(std::move(userAlias)), now_(std::move(now)) {
    minute_.setObjectName(QStringLiteral("ReviewDue_Timer"));
    minute_.setInterval(60 * 1000);
    connect(&minute_, &QTimer::timeout, this, &ReviewDueCount::refresh);
    minute_.start();
    midnight_.setObjectName(QStringLiteral("ReviewMidnight_Timer"));
    midnight_.setSingleShot(true);
    connect(&midnight_, &QTimer::timeout, this, [this] {
        refresh();
        armMidnight();
    });
    armMidnight();
    connect(&watcher_, &QFutureWatcherBase::finished, this, [this] {
        const int n = watcher_.result();
        if (n != count_) {
            count_ = n;
            emit changed(n);
        }
        // A refresh asked for during the count is run once here, and it reads the clock again.
        if (std::exchange(again_, false)) refresh();
    });
}

ReviewDueCount::~ReviewDueCount() {
    // The worker opens the learner's store, so destruction waits for it to end first.
    wait();
}

QString ReviewDueCount::caption(int count) {
    return QStringLiteral("今日复习：%1").arg(std::max(count, 0));
}

void ReviewDueCount::armMidnight() {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(now_());
    // Aims one second past the next midnight. Example: at 23:59:30 the timer fires in 31 s.
    const QDateTime next(now.date().addDays(1), QTime(0, 0, 1));
    // The delay is clamped to between 1 s and 24 h before it is narrowed to int milliseconds.
    midnight_.start(static_cast<int>(std::clamp<qint64>(now.msecsTo(next), 1000, 86400 * 1000)));
}

void ReviewDueCount::refresh() {
    if (watcher_.isRunning()) {
        again_ = true;
        return;
    }
    const QString alias = alias_;
    const qint64 at = now_();
    watcher_.setFuture(QtConcurrent::run([alias, at] {
        int n = 0;
        {
            review::ReviewStore store(alias);
            n = store.dueCount(at);
        }
        Databases::instance().releaseThread();
        return n;
    }));
}

void ReviewDueCount::wait() {
    watcher_.waitForFinished();
}
