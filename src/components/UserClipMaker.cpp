#include "components/UserClipMaker.h"

#include "audio/Speech.h"
#include "audio/SpeechClip.h"
#include "store/Databases.h"
#include "store/UserClips.h"

#include <QtConcurrent>

namespace {
// Entries said between two stores: a stop waits for at most one of them, and a lesson hears
// a clip soon after it is made.
constexpr int kBatch = 4;
}  // namespace

UserClipMaker::UserClipMaker(QString alias, StoreKeys::FieldKeys keys, Speaker speaker,
                             QObject* parent)
    : QObject(parent),
      alias_(std::move(alias)),
      keys_(std::move(keys)),
      speaker_(std::move(speaker)) {
    pool_.setMaxThreadCount(1);
    connect(&watcher_, &QFutureWatcherBase::finished, this, [this] {
        if (again_.exchange(false) && !stop_) wake();
    });
}

UserClipMaker::~UserClipMaker() {
    stop();
}

void UserClipMaker::wake() {
    if (watcher_.isRunning()) {
        again_ = true;
        return;
    }
    stop_ = false;
    watcher_.setFuture(QtConcurrent::run(&pool_, [this] { run(); }));
}

void UserClipMaker::stop() {
    stop_ = true;
    again_ = false;
    watcher_.waitForFinished();
}

void UserClipMaker::waitForIdle() {
    while (watcher_.isRunning() || again_) {
        watcher_.waitForFinished();
        // The finished signal starts the run asked for meanwhile.
        QCoreApplication::sendPostedEvents(&watcher_);
    }
}

void UserClipMaker::run() {
    Speaker say = speaker_;
    if (!say) {
        if (!speech::isAvailable()) return;
        say = speech::clipOfShownText;
    }
    if (QSqlDatabase db = Databases::instance().database(alias_); db.isOpen()) {
        const LibraryKind* kinds[] = {&LibraryKind::words(), &LibraryKind::sentences()};
        int total = 0, done = 0;
        for (const LibraryKind* kind : kinds) {
            UserClips::removeOrphans(db, *kind);
            total += std::max(0, UserClips::pendingCount(db, *kind));
        }
        if (total > 0) emit progress(0, total);
        for (const LibraryKind* kind : kinds) {
            // Onwards by ID, so an entry whose clip cannot be stored is not tried again and
            // again in one run.
            qint64 after = 0;
            while (!stop_) {
                const QList<UserClips::Pending> batch =
                    UserClips::pending(db, *kind, after, kBatch);
                if (batch.isEmpty()) break;
                QList<UserClips::Made> made;
                for (const UserClips::Pending& p : batch) {
                    if (stop_) break;
                    UserClips::Made m{p, std::nullopt, std::nullopt};
                    if (p.needsSpanish)
                        m.spanish =
                            say(false, StoreKeys::decipher(kind->textCipher, p.text, keys_));
                    if (p.needsChinese)
                        m.chinese =
                            say(true, StoreKeys::decipher(kind->meaningCipher, p.meaning, keys_));
                    made << m;
                    after = p.id;
                }
                UserClips::store(db, *kind, made);
                done += int(made.size());
                emit progress(std::min(done, total), total);
            }
        }
    }
    // The thread keeps no connection: a restore can then replace the file.
    Databases::instance().releaseThread();
    emit progress(0, 0);
}
