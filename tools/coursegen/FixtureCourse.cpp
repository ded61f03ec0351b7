/*
 * Runs the ordinary course build on the fixture course, writing into the caller's folder and
 * reusing one media cache, and returns the build's success with its diagnostics joined by
 * newlines.
 */
#include "FixtureCourse.h"

#include "CourseBuilder.h"

#include <unistd.h>
#include <QDir>

namespace coursegen {

QString fixtureCourseFolder() {
    return QDir(qEnvironmentVariable("VOCALO_FIXTURES")).filePath("course");
}

QString sharedTestCache() {
    const QString folder = qEnvironmentVariable("VOCALO_COURSEGEN_CACHE");
    if (!folder.isEmpty()) return folder;
    // The user id in the folder name gives each user of the machine a separate cache.
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("vocalo-coursegen-cache-%1").arg(::getuid()));
}

bool buildFixtureCourse(const QString& programFolder, QString* messages) {
    BuildOptions options;
    options.course = fixtureCourseFolder();
    options.out = programFolder;
    options.cache = sharedTestCache();
    const BuildResult result = buildCourse(options);
    if (messages) *messages = result.diagnostics.lines().join('\n');
    return result.ok;
}

}  // namespace coursegen
