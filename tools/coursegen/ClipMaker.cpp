/*
 * Computes a cache key for each clip request and makes MP3 bytes for the keys the cache lacks. A
 * key is built from the recipe tag and the clip format, plus either the voice identity and text or
 * the recorded file's content hash. make() deduplicates requests by key, produces the missing
 * clips on a thread pool and stores them with BlobCache::put(); clip() later looks up the same
 * key. Recorded-file keys are memoised per path, so a file changed after its first hashing keeps
 * its old key for this object's life.
 */
#include "ClipMaker.h"

#include "audio/AudioFileWriter.h"
#include "audio/AudioStream.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThreadPool>
#include <QtConcurrent>

namespace coursegen {
namespace {

// Bumped whenever the way clips are made changes, so old cache entries are not reused.
const QByteArray kRecipe = "clip-v3";

QByteArray formatTag() {
    // Any change to rate, channels, bitrate, lead or tail padding or encoder version changes every
    // speech key and every re-encoded recorded key.
    return QByteArray("mp3 ") + QByteArray::number(kClipRate) + ' ' +
           QByteArray::number(kClipChannels) + ' ' + QByteArray::number(kClipKbps) + " lead " +
           QByteArray::number(kClipLeadMs) + " tail " + QByteArray::number(kClipTailMs) + " lame " +
           VOCALO_LAME_VERSION;
}

QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

bool isMp3Name(const QString& path) {
    return QFileInfo(path).suffix().compare("mp3", Qt::CaseInsensitive) == 0;
}

}  // namespace

ClipMaker::ClipMaker(SpeechSource& speech, const BlobCache& cache)
    : speech_(speech), cache_(cache) {}

QString ClipMaker::keyOf(const ClipRequest& r) const {
    if (!r.recorded.isEmpty()) {
        const auto it = recordedKeys_.constFind(r.recorded);
        if (it != recordedKeys_.constEnd()) return *it;
        const QByteArray content = fileHash(r.recorded);
        // An unreadable file yields an empty key, which make() reports and clip() turns into empty
        // bytes. It is not memoised, so a later call tries again.
        if (content.isEmpty()) return {};
        // A recorded MP3 is stored as it is; other formats are encoded like speech.
        const QByteArray how = isMp3Name(r.recorded) ? QByteArray("as-is") : formatTag();
        const QString key = BlobCache::keyOf({kRecipe, "recorded", how, content});
        recordedKeys_.insert(r.recorded, key);
        return key;
    }
    return BlobCache::keyOf(
        {kRecipe, "speech", speech_.identity(r.voice), formatTag(), r.text.toUtf8()});
}

QByteArray ClipMaker::produce(const ClipRequest& r, QString& error) {
    if (!r.recorded.isEmpty()) {
        QFile file(r.recorded);
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("cannot read recorded clip %1").arg(r.recorded);
            return {};
        }
        const QByteArray bytes = file.readAll();
        const std::optional<Pcm> pcm = decodeMemory(bytes);
        if (!pcm || pcm->isEmpty()) {
            error = QStringLiteral("recorded clip %1 does not decode").arg(r.recorded);
            return {};
        }
        // MP3 input is returned byte for byte once it has passed the decode check; other formats
        // are re-encoded at the clip settings.
        if (isMp3Name(r.recorded)) return bytes;
        QByteArray mp3 = encodeMp3(*pcm, kClipKbps, kClipRate, kClipChannels);
        if (mp3.isEmpty()) error = QStringLiteral("cannot encode recorded clip %1").arg(r.recorded);
        return mp3;
    }
    const std::optional<Pcm> pcm = speech_.synthesize(r.voice, r.text);
    // Counted even when synthesis fails, so stats.synthesized counts attempts.
    ++synthesized_;
    if (!pcm || pcm->isEmpty()) {
        error = QStringLiteral("speech synthesis gave nothing for '%1'").arg(r.text);
        return {};
    }
    QByteArray mp3 = encodeSpeech(*pcm);
    if (mp3.isEmpty()) error = QStringLiteral("cannot encode the clip of '%1'").arg(r.text);
    return mp3;
}

ClipMaker::Stats ClipMaker::make(const std::vector<ClipRequest>& requests, int jobs,
                                 Diagnostics& diag, const std::function<void(int, int)>& progress) {
    struct Job {
        QString key;
        const ClipRequest* request;
    };
    std::vector<Job> missing;
    QSet<QString> seen;
    Stats stats;
    for (const ClipRequest& r : requests) {
        const QString key = keyOf(r);
        if (key.isEmpty()) {
            diag.error(r.ref, QStringLiteral("cannot read recorded clip %1").arg(r.recorded));
            continue;
        }
        // Duplicate keys, such as the same text twice in one voice, are counted and made once.
        if (seen.contains(key)) continue;
        seen.insert(key);
        ++stats.requested;
        if (!cache_.contains(key)) missing.push_back({key, &r});
    }
    // Reset here because produce() increments it from the worker threads; being atomic, it needs
    // no lock.
    synthesized_ = 0;
    QMutex mutex;
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, jobs));
    int done = 0;
    // blockingMap returns only after every job has run. The mutex serialises diagnostics and
    // progress calls, while produce() and put() run unlocked.
    QtConcurrent::blockingMap(&pool, missing, [&](const Job& job) {
        QString error;
        const QByteArray mp3 = produce(*job.request, error);
        if (error.isEmpty() && !cache_.put(job.key, mp3))
            error = QStringLiteral("cannot write to the clip cache %1").arg(cache_.folder());
        QMutexLocker lock(&mutex);
        if (!error.isEmpty()) diag.error(job.request->ref, error);
        if (progress) progress(++done, int(missing.size()));
    });
    // made counts every clip that was attempted, including failed ones.
    stats.made = int(missing.size());
    stats.synthesized = synthesized_;
    return stats;
}

QByteArray ClipMaker::clip(const ClipRequest& request) const {
    const QString key = keyOf(request);
    if (key.isEmpty()) return {};
    return cache_.get(key).value_or(QByteArray());
}

}  // namespace coursegen
