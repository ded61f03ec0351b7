#include "components/ListeningJob.h"

#include "audio/Mp3Splicer.h"
#include "core/AtomicFile.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ListeningJob::ListeningJob(ListeningRequest request, std::vector<ListeningItem> items,
                           ClipFeed& feed)
    : request_(std::move(request)), items_(std::move(items)), feed_(feed) {}

QByteArray ListeningJob::readPause(const QString& relative) const {
    // A pause file is a few seconds of silence (tens of kB), read once per run.
    QFile file(ProgramFolder::resolve(request_.pauseFolder, relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ListeningOutcome ListeningJob::run(const std::atomic<bool>& cancel,
                                   const std::function<void(int)>& onItem) {
    using End = ListeningOutcome::End;
    ListeningOutcome outcome;
    LyricSheet lyrics(request_.lesson, request_.book, request_.makerAddress,
                      request_.preciseStamps);
    Mp3Splicer out(request_.format);
    out.setReencodeAll(request_.reencodeAll);

    const auto finish = [&](End end) {
        outcome.end = end;
        outcome.lengthMs = out.positionMs();
        outcome.frames = out.frames();
        outcome.splicedClips = out.splicedClips();
        outcome.reencodedClips = out.reencodedClips();
        // Beside the sound, the lyrics' commit syncs the folder for both renames: a short
        // lesson's export is mostly its syncs.
        const bool lyricsBeside =
            request_.writeLyrics && QFileInfo(request_.lrcPath).absolutePath() ==
                                        QFileInfo(request_.mp3Path).absolutePath();
        const bool wasOpen = out.isOpen();
        const bool closed = wasOpen && out.close(lyricsBeside ? AtomicFile::Folder::ByCaller
                                                              : AtomicFile::Folder::Synced);
        if (wasOpen && !closed && end != End::ReadFailed) outcome.end = End::WriteFailed;
        // A file that could not be written leaves neither half: an earlier pair stays as it was.
        if (request_.writeLyrics && outcome.end != End::WriteFailed) {
            lyrics.close(outcome.lengthMs);
            outcome.lyricsSaved = lyrics.save(request_.lrcPath, request_.encoding);
        }
        if (closed && lyricsBeside && !outcome.lyricsSaved)
            AtomicFile::syncFolderOf(request_.mp3Path);
        return outcome;
    };
    const auto ended = [&](Mp3Splicer::Result r) -> std::optional<End> {
        if (r == Mp3Splicer::Result::Cancelled) return End::Stopped;
        if (r == Mp3Splicer::Result::WriteFailed) return End::WriteFailed;
        if (cancel.load()) return End::Stopped;
        return std::nullopt;
    };

    QDir().mkpath(QFileInfo(request_.mp3Path).absolutePath());
    if (!out.create(request_.mp3Path)) return finish(End::CreateFailed);

    // A missing or unreadable pause file adds no pause.
    if (const auto e = ended(out.appendSilence(readPause(listening::leadingPauseFile()), &cancel)))
        return finish(*e);
    const QByteArray pause = readPause(listening::pauseFile(request_.options.pauseSeconds));
    const std::vector<Voice> voices = listening::itemVoices(request_.options);

    for (int i = 0; i < int(items_.size()); ++i) {
        if (cancel.load()) return finish(End::Stopped);
        if (onItem) onItem(i);
        // Each voice's clip is read once per item, however often it is repeated.
        std::optional<QByteArray> spanish, chinese;
        for (const Voice voice : voices) {
            std::optional<QByteArray>& clip = voice == Voice::Spanish ? spanish : chinese;
            if (!clip) clip = feed_.clip(i, voice);
            if (!clip || cancel.load()) return finish(End::Stopped);
            const qint64 start = out.positionMs();
            const Mp3Splicer::Result r = out.append(*clip, &cancel);
            if (r == Mp3Splicer::Result::Unreadable && !clip->isEmpty() &&
                out.positionMs() > start) {
                // Damage after some audio: what was heard keeps its line, then the run stops.
                if (voice == Voice::Spanish && request_.writeLyrics)
                    lyrics.addLine(start, items_[size_t(i)].spanish);
            }
            if (r == Mp3Splicer::Result::Unreadable) {
                outcome.item = i;
                outcome.voice = voice;
                return finish(End::ReadFailed);
            }
            if (voice == Voice::Spanish && request_.writeLyrics)
                lyrics.addLine(start, items_[size_t(i)].spanish);
            if (const auto e = ended(r)) return finish(*e);
            if (const auto e = ended(out.appendSilence(pause, &cancel))) return finish(*e);
        }
    }
    return finish(End::Finished);
}
