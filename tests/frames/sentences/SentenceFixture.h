#pragma once

#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include <QStringList>
#include <memory>

struct Program;
class TAboutForm;
class TMainForm;
class TTextFrame01;

// A program folder with the sentence book 西班牙语会话: lesson "问候-情景会话" of four sentences
// (sentences()) and "两句" of two, each with a 200 ms Spanish and a 100 ms Chinese clip, the second
// lesson's sentences with other right answers ("Buen día.", "¡Buenos días!" / "¡Buenas
// tardes!"); and the user sentence library "用户句子" with the group "我的句子" of two sentences
// (no clips, no other answers there).
class SentenceFixture {
  public:
    SentenceFixture();
    ~SentenceFixture();

    static QStringList sentences();     // 问候-情景会话 in source order
    static QStringList translations();  // the same, in Chinese

    // Writes Config.ini: random order off, the given lesson (and book), extra lines.
    void configure(const QString& lesson = QStringLiteral("问候-情景会话"),
                   const QString& extra = {}, const QString& book = QStringLiteral("西班牙语会话"));
    // Starts the program and opens the sentence frame, running the load its start armed; the
    // null device is stepped by hand.
    TTextFrame01& openFrame();

    TMainForm& main();
    TAboutForm& hub();
    TTextFrame01& frame();
    // Ends the clip playing in slot 3 (the hub's playback-done follows).
    void finishClip();

    TempProgramFolder folder;
    ScriptedDialogs dialogs;

  private:
    std::unique_ptr<Program> program_;
};
