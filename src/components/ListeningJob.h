#pragma once

#include "audio/Mp3Encoder.h"
#include "components/ListeningPlan.h"
#include "components/LyricSheet.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// The texts of one item of a listening file: the Spanish one goes into the lyrics.
struct ListeningItem {
    QString spanish;
    QString chinese;
};

// Hands out the encoded clips of the items, on the thread that runs the job, each once per item
// and voice. nullopt means the run is being given up (no clip will come); an empty array is a
// missing clip.
class ClipFeed {
  public:
    virtual ~ClipFeed() = default;
    virtual std::optional<QByteArray> clip(int item, Voice voice) = 0;
};

struct ListeningRequest {
    QString mp3Path;
    QString lrcPath;
    QString lesson;
    QString book;
    ListeningOptions options;
    bool writeLyrics = true;
    LyricEncoding encoding = LyricEncoding::Utf8Bom;
    bool preciseStamps = false;  // lyric stamps with hundredths
    QString makerAddress;        // the web address the lyrics name; none when empty
    QString pauseFolder;         // the program folder holding MuteData
    Mp3Format format;
    bool reencodeAll = false;  // decode and encode every clip (comparison runs)
};

struct ListeningOutcome {
    enum class End { Finished, Stopped, CreateFailed, ReadFailed, WriteFailed };
    End end = End::Finished;
    int item = -1;  // the item of a clip that could not be read
    Voice voice = Voice::Spanish;
    qint64 lengthMs = 0;
    qint64 frames = 0;
    int splicedClips = 0;
    int reencodedClips = 0;
    bool lyricsSaved = false;
};

// Makes one MP3 (and its lyrics) from a lesson's items: the leading pause, then for every
// item its clips each followed by the pause, in the plan's order. Runs on any thread; the
// cancel flag is looked at after every block of about a second. The files are written under
// temporary names and put in place when closed: a stopped run or an unreadable clip still
// ends with a valid MP3 of everything written so far and lyrics with their closing lines; a
// failed write leaves neither file (an earlier export of the lesson stays whole).
class ListeningJob {
  public:
    ListeningJob(ListeningRequest request, std::vector<ListeningItem> items, ClipFeed& feed);

    // onItem(index) is called as each item starts.
    ListeningOutcome run(const std::atomic<bool>& cancel,
                         const std::function<void(int)>& onItem = {});

  private:
    QByteArray readPause(const QString& relative) const;

    ListeningRequest request_;
    std::vector<ListeningItem> items_;
    ClipFeed& feed_;
};
