/*
 * Reads the review's settings and keeps each value in its allowed range.
 */
#include "review/ReviewSettings.h"

#include "core/Settings.h"

#include <algorithm>

namespace review {

namespace {
const QString kSection = QStringLiteral("Review");
}

FsrsParams paramsFrom(const Settings& settings) {
    FsrsParams p;
    bool ok = false;
    const double r =
        settings.readString(kSection, QStringLiteral("Retention"), "0.90").toDouble(&ok);
    // An unparsable value keeps 0.90; 0.99 becomes 0.97 and 0.5 becomes 0.70.
    if (ok) p.retention = std::clamp(r, FsrsParams::kMinRetention, FsrsParams::kMaxRetention);
    return p;
}

int newPerDay(const Settings& settings) {
    // A negative count means none.
    return std::max(0, settings.readInteger(kSection, QStringLiteral("NewPerDay"), 20));
}

int soundDrill(const Settings& settings) {
    // 5 becomes 2, and -1 becomes 0.
    return std::clamp(settings.readInteger(kSection, QStringLiteral("SoundDrill"), 0), 0, 2);
}

}  // namespace review
