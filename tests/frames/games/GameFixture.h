#pragma once

#include "frames/support/TestFrameContext.h"
#include "support/TempProgramFolder.h"

#include <QStringList>
#include <QWidget>

// A program folder with the word book 西班牙语会话 and the game resources, and a context of test
// doubles to build the games from. Lessons: "十四个" (14 words), "问候-情景会话" (15, the first
// one "hola (saludo)"), "二十个" (20), "空课" (none), "七个" (7), "八个" (8). Every word's Spanish
// clip is a silent WAV of its own length (clipMs), and each game sound has its own length
// (soundMs), so a test tells what a player slot holds by its duration. The sound files are
// stored in other cases than the games ask for ("OK.wav", "fail.wav").
struct GameFixture {
    GameFixture();
    ~GameFixture();

    // Words of a lesson in the book's order.
    static QStringList words(const QString& lesson);
    static QString meaning(const QString& word);
    // The length of a word's Spanish clip.
    static int clipMs(const QString& word);
    // The length of a game sound by the name the games use ("click.wav", "WRONG.wav", …).
    static int soundMs(const QString& name);

    // The duration of what a player slot holds (within a few ms: 8 kHz is resampled), -1 when
    // it is idle.
    qint64 slotMs(int slot) const;
    void removeFile(const QString& relative) const;

    TempProgramFolder folder;
    TestFrameContext ctx;
    QWidget window;
};
