#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

// A property that does not hold is a finding: say which and stop, so libFuzzer keeps the input.
#define FUZZ_CHECK(condition, what)                                                          \
    do {                                                                                     \
        if (!(condition)) {                                                                  \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", what, __FILE__, __LINE__); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (false)

// The folder a harness writes its files to (RAM when there is one: a run makes millions).
inline QString fuzzScratch(const char* name) {
    const QString base = qEnvironmentVariableIsSet("VOCALO_FUZZ_TMP")
                             ? qEnvironmentVariable("VOCALO_FUZZ_TMP")
                             : QStringLiteral("/dev/shm");
    return base + QStringLiteral("/vocalo-fuzz-%1-%2").arg(QLatin1String(name)).arg(getpid());
}

// Qt's warnings about a damaged input ("QBuffer::seek: Invalid pos") cost more than the run
// itself; a finding is reported by the check or the sanitizer, not by them.
inline void silenceQtWarnings() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}
