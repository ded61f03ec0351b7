#include "frames/games/GameTile.h"
#include "widgets/Fonts.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>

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

// Every press on the icon or the text is a click, the second press of a double click too (it
// comes as a double click); the right button and the frame around them are not.
TEST(GameTileTest, EachPressOnIconOrTextIsOneClick) {
    GameTile tile(GameTile::Shape::Row, 7);
    tile.resize(200, 50);
    QSignalSpy clicks(&tile, &GameTile::clicked);
    const auto send = [](QWidget* w, QEvent::Type type, Qt::MouseButton button) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(w, &event);
    };
    for (QWidget* target :
         {static_cast<QWidget*>(tile.label()), static_cast<QWidget*>(tile.icon())}) {
        clicks.clear();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
            send(target, type, Qt::LeftButton);
        ASSERT_EQ(clicks.size(), 2) << target->objectName().toStdString();
        EXPECT_EQ(clicks[1][0].toInt(), 7);
        send(target, QEvent::MouseButtonPress, Qt::RightButton);
        EXPECT_EQ(clicks.size(), 2);
    }
    send(&tile, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 2);
}

}  // namespace
