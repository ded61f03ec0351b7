#include "frames/words/WordFrames.h"

#include "frames/words/TWordFrame01.h"
#include "frames/words/TWordFrame02.h"
#include "shell/ShellState.h"

void registerWordFrames() {
    FrameRegistry::add(Shell::WordFrame01,
                       [](QWidget* parent) { return new TWordFrame01(parent); });
    FrameRegistry::add(Shell::WordFrame02,
                       [](QWidget* parent) { return new TWordFrame02(parent); });
}
