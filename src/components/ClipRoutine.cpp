#include "components/ClipRoutine.h"

#include "audio/Player.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"

#include <QFile>

namespace {
constexpr int kSlot = 3;

bool startSlot(Player& player, bool mute, int tempo) {
    player.setVolume(kSlot, mute ? 0 : 100);
    player.setTempo(kSlot, tempo);
    return player.play(kSlot);
}
}  // namespace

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
    const QString path = filePath();
    if (QFile::exists(path)) QFile::remove(path);
    if (beforeWrite) beforeWrite();
    // The clip keeps its copy on disk, but the player gets the bytes already in hand: reading
    // them back made a long clip start later than a short one, and an unwritable file changes
    // nothing.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(clip);
    file.close();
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
