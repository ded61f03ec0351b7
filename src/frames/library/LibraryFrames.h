#pragma once

// Registers the user word and sentence library frames with the main window.
void registerLibraryFrames();
