#include "frames/speaking/SlotClip.h"

#include "audio/Player.h"
#include "core/ProgramFolder.h"

#include <QFile>

bool playSlotClip(Player& player, int slot, const QByteArray& bytes, const QString& fileName) {
    player.stop(slot);
    player.close(slot);
    const QString path = ProgramFolder::path(fileName);
    // The old file goes even when nothing is written, so no stale sound stays behind.
    if (QFile::exists(path)) QFile::remove(path);
    if (bytes.isEmpty()) return false;
    QFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    file.close();
    const bool loaded = (written && player.loadFile(slot, path)) || player.loadMemory(slot, bytes);
    if (!loaded) return false;
    player.setVolume(slot, 100);
    player.setTempo(slot, 0);  // models are heard at their own pace
    return player.play(slot);
}
