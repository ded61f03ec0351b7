#include "frames/games/GameTile.h"
#include "widgets/Fonts.h"

#include <gtest/gtest.h>

namespace {

QRect needed(const QFont& font, const QRect& box, const QString& text) {
    return QFontMetrics(font).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, text);
}

// Texts that would be cut at the base size come out whole, smaller; a short one in a roomy tile
// grows past the base size.
TEST(FitLabelTest, TextIsShownWholeInItsBox) {
    struct Case {
        const char* text;
        bool spanish;
        QSize size;
        bool cutAtBase;
    };
    const Case cases[] = {
        {"universidad", true, {60, 60}, true},
        {"同样；（回答祝愿）你也一样", false, {90, 44}, true},
        {"buenos días", true, {70, 30}, true},
        {"ir", true, {200, 120}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FitLabel label;
        label.resize(c.size);
        const QFont base = c.spanish ? spanishFont(16) : chineseFont(16);
        label.setBaseFont(base, 26);
        label.setFittedText(QString::fromUtf8(c.text));
        const QRect box = label.contentsRect().adjusted(2, 2, -2, -2);
        const QRect atBase = needed(base, box, label.text());
        EXPECT_EQ(atBase.width() > box.width() || atBase.height() > box.height(), c.cutAtBase);
        const QRect shown = needed(label.font(), box, label.text());
        EXPECT_LE(shown.width(), box.width());
        EXPECT_LE(shown.height(), box.height());
        if (c.cutAtBase)
            EXPECT_LT(label.fittedPixelSize(), 16);
        else
            EXPECT_GT(label.fittedPixelSize(), 16);
    }
}

}  // namespace
