/*
 * Configures the shared document viewer for the grammar, with documents from level two and the
 * contents closed at start.
 */
#include "frames/docs/TGrammarFrame.h"

#include "components/ShellState.h"

TGrammarFrame::TGrammarFrame(FrameContext& context, QWidget* parent)
    : DocumentFrame(context,
                    {QStringLiteral("GrammarFrame"), Shell::GrammarFrame,
                     QStringLiteral("VqSpanish_TV"), QStringLiteral("Tavrelin_Data"), 2, false},
                    parent) {}
