#pragma once

// Registers the sentence reading frame with the main window.
void registerSentenceFrames();
