#pragma once

#include "CourseBuilder.h"

#include <QString>

namespace cgtest {

// The fixture course built once per test run, cold, into a fresh program folder with a fresh
// cache; later tests reuse the cache.
struct BuiltFixture {
    QString out;
    QString cache;
    coursegen::BuildResult result;
    qint64 ms = 0;
};
const BuiltFixture& builtFixture();

}  // namespace cgtest
