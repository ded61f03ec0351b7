#pragma once

#include <QFont>

// Spanish texts use "Tahoma" and Chinese texts "宋体"; both map to installed fonts, and the
// default font is the simplified-Chinese face so Chinese never falls back to Japanese shapes.
void installFontSubstitutes();

QFont spanishFont(int pixelSize, bool bold = false);
QFont chineseFont(int pixelSize, bool bold = false);
