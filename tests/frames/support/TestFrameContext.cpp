/*
 * Builds the test frame context: settings from the program folder's Config.ini and an engine over
 * a null audio backend.
 */
#include "TestFrameContext.h"

#include "audio/NullBackend.h"
#include "core/ProgramFolder.h"

namespace {

std::unique_ptr<AudioBackend> steppedDevice() {
    NullBackend::Options options;
    options.speed = 0;
    return std::make_unique<NullBackend>(options);
}

}  // namespace

TestFrameContext::TestFrameContext()
    : settings(ProgramFolder::path(QStringLiteral("Config.ini"))), engine(steppedDevice()) {}
