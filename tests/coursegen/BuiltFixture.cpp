/*
 * Builds the fixture course on the first call into a temporary folder that lives until the program
 * exits. It records the result and the time taken in milliseconds, and every later caller gets the
 * same object.
 */
#include "BuiltFixture.h"

#include "CourseTestUtil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace cgtest {

const BuiltFixture& builtFixture() {
    static QTemporaryDir dir;
    static const BuiltFixture fixture = [] {
        BuiltFixture f;
        f.out = QDir(dir.path()).filePath("program");
        f.cache = QDir(dir.path()).filePath("cache");
        QElapsedTimer timer;
        timer.start();
        f.result = build(fixtureCourse(), f.out, f.cache);
        f.ms = timer.elapsed();
        return f;
    }();
    return fixture;
}

}  // namespace cgtest
