#pragma once

#include <QString>

// Small text routines shared by the main window and the frames.
namespace TextHelpers {

// One blank after every character, the trailing blank removed: "abc" → "a b c".
QString letterSpacing(const QString& text);

// Every character except blank . , ’ ? ! - and the digits becomes "*" (sentence hints).
QString letterMask(const QString& text);

// Drops every part in ASCII "( )" or full-width "（ ）" parentheses, nested ones included.
QString stripParenthesised(const QString& text);

// "时间［hh:mm:ss］" for a number of whole seconds; hours grow past 99 when needed.
QString studyTime(qint64 seconds);

}  // namespace TextHelpers
