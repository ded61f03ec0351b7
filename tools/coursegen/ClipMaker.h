#pragma once

#include "BlobCache.h"
#include "CourseModel.h"
#include "Diagnostics.h"
#include "SpeechSource.h"
#include "audio/SpeechClip.h"

#include <QHash>
#include <QString>
#include <atomic>
#include <functional>
#include <vector>

namespace coursegen {

// One voice clip a database row needs: the recorded file when the source names one,
// otherwise speech of the text.
struct ClipRequest {
    Voice voice = Voice::Spanish;
    QString text;
    QString recorded;  // absolute path, or empty
    SourceRef ref;     // the source line, for messages
};

// The clip format of the course (audio/SpeechClip.h), shared with the learner's own clips.
using speech::kClipChannels;
using speech::kClipKbps;
using speech::kClipLeadMs;
using speech::kClipRate;
using speech::kClipTailMs;

// Turns clip requests into MP3 bytes through the cache. make() computes every missing clip
// with a pool of worker threads, one per core by default (each synthesis runs in a child
// process, each encoding in its thread); clip() then hands out the bytes by key.
class ClipMaker {
  public:
    ClipMaker(SpeechSource& speech, const BlobCache& cache);

    // The cache key of a request; for a recorded clip it covers the file's content (empty
    // when the file cannot be read, which make() reports).
    QString keyOf(const ClipRequest& request) const;

    struct Stats {
        int requested = 0;  // distinct clips
        int made = 0;       // not in the cache before
        int synthesized = 0;
    };
    // Makes every clip that is not cached yet; errors name the source line and the file.
    // progress, when given, hears (done, total) of the clips to make as they finish, from the
    // worker threads one at a time.
    Stats make(const std::vector<ClipRequest>& requests, int jobs, Diagnostics& diagnostics,
               const std::function<void(int, int)>& progress = {});

    // The MP3 bytes of a request made before (empty when it failed).
    QByteArray clip(const ClipRequest& request) const;

  private:
    QByteArray produce(const ClipRequest& request, QString& error);

    SpeechSource& speech_;
    const BlobCache& cache_;
    mutable QHash<QString, QString> recordedKeys_;  // path -> key, filled by make()
    std::atomic<int> synthesized_{0};
};

using speech::encodeSpeech;
using speech::upsampleTwice;

}  // namespace coursegen
