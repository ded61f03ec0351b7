#pragma once

#include <QString>

namespace coursegen {

// For tests of every area: builds the tiny fixture course (VOCALO_FIXTURES/course) into a
// program folder. Clips and pictures come from a cache shared by all test runs
// (VOCALO_COURSEGEN_CACHE, else a folder under the system's temporary folder), so after the
// first run a build only writes the databases. False, with the messages, on failure.
bool buildFixtureCourse(const QString& programFolder, QString* messages = nullptr);

// The fixture course folder and the shared cache folder.
QString fixtureCourseFolder();
QString sharedTestCache();

}  // namespace coursegen
