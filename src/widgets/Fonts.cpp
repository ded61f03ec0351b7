/*
 * Maps the family names the widgets ask for, "Tahoma" and "宋体", onto installed faces through Qt's
 * substitution table, and makes the simplified-Chinese face the application default at 13 pixels;
 * spanishFont and chineseFont return those names with a pixel size and weight.
 */
#include "widgets/Fonts.h"

#include <QApplication>

namespace {
const QString kChinese = QStringLiteral("Noto Sans CJK SC");
}

void installFontSubstitutes() {
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {kChinese, QStringLiteral("Noto Serif CJK SC")});
    // Qt tries the substitutes in order, so characters DejaVu Sans lacks are taken from the
    // Chinese face.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans"), kChinese});
    QFont base(kChinese);
    base.setPixelSize(13);
    QApplication::setFont(base);
}

QFont spanishFont(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QFont chineseFont(int pixelSize, bool bold) {
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}
