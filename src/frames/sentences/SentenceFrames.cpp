/*
 * Adds the sentence reading frame to the frame registry under Shell::TextFrame01, pairing a
 * factory that builds a TTextFrame01 with that frame's traits.
 */
#include "frames/sentences/SentenceFrames.h"

#include "components/ShellState.h"
#include "frames/sentences/TTextFrame01.h"

void registerSentenceFrames() {
    FrameRegistry::add(Shell::TextFrame01,
                       {[](FrameContext& context, QWidget* parent) -> StudyFrame* {
                            return new TTextFrame01(context, parent);
                        },
                        TTextFrame01::traits()});
}
