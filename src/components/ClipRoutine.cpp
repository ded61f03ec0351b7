#include "components/ClipRoutine.h"

#include "audio/Player.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"

#include <QFile>
#include <QThreadPool>

namespace {
constexpr int kSlot = 3;

bool startSlot(Player& player, bool mute, int tempo) {
    player.setVolume(kSlot, mute ? 0 : 100);
    player.setTempo(kSlot, tempo);
    return player.play(kSlot);
}
}  // namespace

ClipRoutine::ClipRoutine(Player& player, Settings& settings)
    : player_(player), settings_(settings), writer_(std::make_unique<QThreadPool>()) {
    writer_->setMaxThreadCount(1);
    writer_->setExpiryTimeout(-1);
    writer_->setThreadPriority(QThread::LowPriority);
}

ClipRoutine::~ClipRoutine() = default;  // the pool finishes the files still queued

void ClipRoutine::waitWritten() {
    writer_->waitForDone();
}

QString ClipRoutine::filePath() {
    return ProgramFolder::path(QStringLiteral("Temp\\Sound.mp3"));
}

bool ClipRoutine::play(const QByteArray& clip, bool mute, int tempo,
                       const std::function<void()>& beforeWrite) {
    Player& player = player_;
    if (player.status(kSlot) != Player::Idle) {
        player.stop(kSlot);
        player.close(kSlot);
    }
    if (beforeWrite) beforeWrite();
    // The clip keeps its copy on disk, but the player gets the bytes already in hand, and the
    // copy is written off this thread: writing 30 s of MP3 made a long clip start later than a
    // short one, a busy disk could stall the window, and an unwritable file changes nothing.
    writer_->start([path = filePath(), clip] {
        if (QFile::exists(path)) QFile::remove(path);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(clip);
    });
    return player.loadMemory(kSlot, clip) && startSlot(player, mute, tempo);
}

void ClipRoutine::stop() {
    player_.stop(kSlot);
    player_.close(kSlot);
}

bool ClipRoutine::playAnswerSound(bool right, const QString& section) {
    constexpr int kAnswerSlot = 2;
    Player& player = player_;
    if (!settings_.readBool(section, QStringLiteral("Sound_TS"), true)) return false;
    const QString path =
        ProgramFolder::path(right ? QStringLiteral("ok.wav") : QStringLiteral("no.wav"));
    if (!QFile::exists(path)) return false;
    player.stop(kAnswerSlot);
    return player.loadFile(kAnswerSlot, path) && player.play(kAnswerSlot);
}
