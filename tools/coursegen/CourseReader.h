#pragma once

#include "CourseModel.h"
#include "Diagnostics.h"

#include <QString>

namespace coursegen {

// Reads every source of the course folder (formats: course/README.md). Malformed lines are
// reported with their file and line and left out; what could be read is returned.
Course readCourse(const QString& folder, Diagnostics& diagnostics);

}  // namespace coursegen
