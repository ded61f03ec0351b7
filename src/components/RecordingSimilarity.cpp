/*
 * Shows "相似度：" and a figure in the borrowed label, or an empty label when there is no figure.
 * Every change to the model or the recording increments generation_. compare() stores the current
 * generation in running_ and starts a worker that decodes a copy of the model and scores it
 * against the shared recording. finished() shows the worker's result only if no change came in
 * between.
 */
#include "components/RecordingSimilarity.h"

#include "audio/AudioStream.h"
#include "audio/Similarity.h"

#include <QLabel>
#include <QtConcurrent/QtConcurrentRun>

namespace {
const QString kCaption = QStringLiteral("相似度：");
// Below this peak a recording holds nothing but the input's own noise.
constexpr float kSilentPeak = 0.01f;
}  // namespace

RecordingSimilarity::RecordingSimilarity(QLabel& label, QObject* parent)
    : QObject(parent), label_(label) {
    connect(&watcher_, &QFutureWatcher<int>::finished, this, &RecordingSimilarity::finished);
    // Starts with no figure and an empty label.
    show(-1);
}

RecordingSimilarity::~RecordingSimilarity() {
    // The worker holds copies of both sounds only; waiting keeps the thread pool tidy.
    watcher_.waitForFinished();
}

void RecordingSimilarity::setModel(const QByteArray& encoded) {
    // The same bytes return early, so a replayed model keeps the figure it already has.
    if (encoded == model_) return;
    model_ = encoded;
    clear();
}

void RecordingSimilarity::clear() {
    ++generation_;
    show(-1);
}

void RecordingSimilarity::compare(std::shared_ptr<const Pcm> recording) {
    ++generation_;
    // This check comes before the model check, so a silent recording gets the warning even when no
    // model is set.
    if (!recording || recording->isEmpty() || pcm::peak(*recording) < kSilentPeak) {
        show(-1);
        label_.setText(QStringLiteral("没有录到声音，请检查麦克风和音源选择"));
        return;
    }
    if (model_.isEmpty()) {
        show(-1);
        return;
    }
    running_ = generation_;
    label_.setText(kCaption + QStringLiteral("…"));
    // The lambda captures this copy by value, so a later setModel cannot change the bytes the
    // worker reads.
    const QByteArray model = model_;
    watcher_.setFuture(QtConcurrent::run([model, recording]() -> int {
        const std::optional<Pcm> decoded = decodeMemory(model);
        // A model that fails to decode gives -1, which show() turns into an empty label.
        return decoded ? similarity::score(*decoded, *recording) : -1;
    }));
}

void RecordingSimilarity::finished() {
    // For example, compare() sets generation 3 and running 3, then clear() moves the generation to
    // 4 before the worker ends, so result 3 is dropped.
    if (running_ != generation_) return;  // the model or the recording changed meanwhile
    show(watcher_.result());
}

void RecordingSimilarity::show(int figure) {
    figure_ = figure;
    label_.setText(figure < 0 ? QString() : kCaption + QString::number(figure));
}
