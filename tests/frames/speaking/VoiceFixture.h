#pragma once

#include "support/TempProgramFolder.h"

#include <QByteArray>
#include <QString>

// A program folder whose Data/VoiceDB.dat holds a small pronunciation book, bound as
// "Foreign_Voice". Every sound is a WAV whose length tells which it is:
//   SpanishLetter: a 110 ms, ch 120 ms, "LL" 130 ms, "Ñ" 140 ms, s 150 ms (the keys of ll and
//   ñ stored in upper case), b with an empty sound, x without a row.
//   WordSample: a: casa 210; b: barco 220; ch: chico 230, leche 240.
//   CombineVoice, in ID order: ch: cha che chi cho chu (310..350);
//   s: sa se si so su sal sol (410..470), with a ch row between s's rows.
class VoiceFixture {
  public:
    VoiceFixture();
    ~VoiceFixture();

    // The word book 现代西班牙语 and the sentence book 西班牙语会话 of the catalogue, with the
    // default lessons of the voice repeat frame:
    //   word lesson "现代西班牙语第一册第01课": uno [num.] 一 (510 ms), dos (no part of speech)
    //   二 (520), tres [num.] 三 (530), cuatro [num.] 四 (540); "空课": none;
    //   text lesson "问候-情景会话": ¡Hola! 你好！ (610), ¿Qué tal? 怎么样？ (620),
    //   Buenos días. 早上好。 (630).
    void addBooks();
    static QStringList words() { return {"uno", "dos", "tres", "cuatro"}; }
    static QStringList sentences() { return {"¡Hola!", "¿Qué tal?", "Buenos días."}; }

    static QByteArray clip(int ms);  // the fixture's sound of that length
    // A WAV of a tone of the given length and pitch at half scale.
    static QByteArray toneWav(int ms, double hz);

    TempProgramFolder folder;
};
