/*
 * Registers factories for the two document frames with FrameRegistry, each building its frame on
 * the given context and parent with one default FrameTraits.
 */
#include "frames/docs/DocFrames.h"

#include "components/ShellState.h"
#include "frames/docs/TGrammarFrame.h"
#include "frames/docs/TVoiceFrame1.h"

void registerDocFrames() {
    const FrameTraits traits;
    // Each lambda creates its frame only when the registry calls it.
    FrameRegistry::add(Shell::VoiceFrame1,
                       {[](FrameContext& context, QWidget* parent) -> StudyFrame* {
                            return new TVoiceFrame1(context, parent);
                        },
                        traits});
    FrameRegistry::add(Shell::GrammarFrame,
                       {[](FrameContext& context, QWidget* parent) -> StudyFrame* {
                            return new TGrammarFrame(context, parent);
                        },
                        traits});
}
