#pragma once

#include "audio/Pcm.h"

#include <QByteArray>
#include <QFutureWatcher>
#include <QObject>
#include <memory>

class QLabel;

// The similarity figure under the two waveforms: how close the learner's last recording is
// to the model sound, 0..100. The model is decoded and compared on a worker thread; a result
// that arrives after the model or the recording changed is dropped.
class RecordingSimilarity : public QObject {
    Q_OBJECT
  public:
    explicit RecordingSimilarity(QLabel& label, QObject* parent = nullptr);
    ~RecordingSimilarity() override;

    // The encoded model sound now in slot 1. Another model clears the figure; the same bytes
    // (the model played again) keep it.
    void setModel(const QByteArray& encoded);
    // A new recording begins, or the recording is gone: no figure.
    void clear();
    // A finished recording: the figure follows when the worker is done; a recording without
    // sound gets no figure but a word that nothing was heard.
    void compare(std::shared_ptr<const Pcm> recording);

    // The comparison running, if any (tests wait on it, then deliver events).
    QFuture<int> pending() const { return watcher_.future(); }
    // The last figure shown, -1 when none.
    int figure() const { return figure_; }

  private:
    void show(int figure);
    void finished();

    QLabel& label_;
    QByteArray model_;
    QFutureWatcher<int> watcher_;
    quint64 generation_ = 0;  // bumped by every change; a result of an older one is stale
    quint64 running_ = 0;     // the generation the running comparison belongs to
    int figure_ = -1;
};
