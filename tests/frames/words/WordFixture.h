#pragma once

#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include <QStringList>
#include <memory>

struct Program;
class TWordFrame01;
class TWordFrame02;
class TMainForm;
class TAboutForm;

// A program folder with the word book 现代西班牙语: lesson "现代西班牙语第一册第01课" of 20 words
// (uno … veinte, every other one with a part of speech), "一个词" of 1 word and "空课" of none;
// each word has short silent Spanish and Chinese clips. The catalogue names the documents of
// "现代西班牙语第一册第01课" ("数词", "西班牙人的名字") and "一个词" ("名词的性"), none of "空课".
class WordFixture {
  public:
    WordFixture();
    ~WordFixture();

    static QStringList words();  // the 20 words in source order

    // Starts the program (once) on the first page; the null device is stepped by hand.
    void launch();
    // Starts the program and opens the word learning frame; the null device is stepped by hand.
    TWordFrame01& openWordFrame();
    // The same with the word review frame; runs the load its start armed.
    TWordFrame02& openReviewFrame();

    TMainForm& main();
    TAboutForm& hub();
    TWordFrame01& frame();
    TWordFrame02& reviewFrame();
    // Ends the clip playing in slot 3 (the hub's playback-done follows).
    void finishClip();

    TempProgramFolder folder;
    ScriptedDialogs dialogs;

  private:
    std::unique_ptr<Program> program_;
};
