#pragma once

#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include <QStringList>
#include <memory>

struct Program;
class TWordFrame01;
class TMainForm;
class TAboutForm;

// A program folder with the word book 现代西班牙语: lesson "现代西班牙语第一册第01课" of 20 words
// (uno … veinte, every other one with a part of speech), "一个词" of 1 word and "空课" of none;
// each word has short silent Spanish and Chinese clips.
class WordFixture {
  public:
    WordFixture();
    ~WordFixture();

    static QStringList words();  // the 20 words in source order

    // Starts the program and opens the word learning frame; the null device is stepped by hand.
    TWordFrame01& openWordFrame();

    TMainForm& main();
    TAboutForm& hub();
    TWordFrame01& frame();
    // Ends the clip playing in slot 3 (the hub's playback-done follows).
    void finishClip();

    TempProgramFolder folder;
    ScriptedDialogs dialogs;

  private:
    std::unique_ptr<Program> program_;
};
