/*
 * Three game widgets: FitLabel shrinks its font until the wrapped text fits, GameTile frames an
 * icon and a FitLabel and reports clicks with its number, and PictureView paints a stretched
 * picture from a cached scaled copy.
 */
#include "frames/games/GameTile.h"

#include <QBoxLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
// Lowest size the shrink loop tries; text that still overflows at this size is shown at it anyway.
constexpr int kMinPixels = 9;
}

FitLabel::FitLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);
    // Ignored size policy keeps the text's size from pushing the layout; the font adapts to the
    // box instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void FitLabel::setBaseFont(const QFont& font, int maxPixels) {
    base_ = font;
    maxPixels_ = maxPixels;
    fit();
}

void FitLabel::setBold(bool bold) {
    bold_ = bold;
    fit();
}

void FitLabel::setTextColor(const QColor& color) {
    setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

void FitLabel::setFittedText(const QString& text) {
    setText(text);
    fit();
}

void FitLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void FitLabel::fit() {
    // fitting_ stops a nested fit while one is running; an empty family means setBaseFont has not
    // been called yet.
    if (fitting_ || base_.family().isEmpty()) return;
    fitting_ = true;
    const QRect box = contentsRect().adjusted(2, 2, -2, -2);
    const QString shown = text();
    // Grows with the tile: a third of the height for one line, never below the base size.
    const int base = base_.pixelSize() > 0 ? base_.pixelSize() : 16;
    // Example: box height 90, base 16, maxPixels 40 gives 30; height 30 gives 10, raised to 16. A
    // maxPixels below the base is lifted to the base.
    int size = std::clamp(box.height() / 3, base, std::max(base, maxPixels_));
    QFont f = base_;
    f.setBold(bold_);
    // Steps down one pixel at a time until the wrapped text fits both ways, or until the size
    // reaches kMinPixels.
    for (; size > kMinPixels; --size) {
        f.setPixelSize(size);
        // A word that cannot be broken comes out wider than the box.
        const QRect need =
            QFontMetrics(f).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, shown);
        if (need.height() <= box.height() && need.width() <= box.width()) break;
    }
    f.setPixelSize(size);
    // The font is set only when it changes, which avoids a needless relayout.
    if (f != font()) setFont(f);
    fitting_ = false;
}

GameTile::GameTile(Shape shape, int number, QWidget* parent)
    : QFrame(parent), number_(number), icon_(new QLabel(this)), label_(new FitLabel(this)) {
    // Number 7 gives "07", so the names become sPanel07 or Select_sPanel07, Image_07 and
    // LabText_07.
    const QString nn = QString::number(number).rightJustified(2, QLatin1Char('0'));
    setObjectName(
        (shape == Shape::Tile ? QStringLiteral("sPanel") : QStringLiteral("Select_sPanel")) + nn);
    icon_->setObjectName(QStringLiteral("Image_") + nn);
    label_->setObjectName(QStringLiteral("LabText_") + nn);
    icon_->setAlignment(Qt::AlignCenter);
    icon_->setAttribute(Qt::WA_TranslucentBackground);
    QBoxLayout* box;
    if (shape == Shape::Tile) {
        icon_->setFixedHeight(32);
        box = new QVBoxLayout(this);
    } else {
        icon_->setFixedWidth(42);
        box = new QHBoxLayout(this);
    }
    box->setContentsMargins(4, 4, 4, 4);
    box->setSpacing(2);
    box->addWidget(icon_);
    box->addWidget(label_, 1);
    // A hidden tile keeps its cell, so the picture shows through where it stood.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    policy.setVerticalPolicy(QSizePolicy::Ignored);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
    // Only the icon and the label are filtered, so a press on the tile's own margin emits nothing.
    icon_->installEventFilter(this);
    label_->installEventFilter(this);
    setPicked(false);
}

void GameTile::setLook(Look look) {
    look_ = look;
    label_->setBold(look != Look::Plain);
    // Indexed by Look in the order Plain, Picked, Done.
    const char* fill[] = {"#FFFDF6", "#FFE9A8", "#E3F4E1"};
    const char* edge[] = {"#C9B88E", "#E29A1B", "#6DB56A"};
    const int i = static_cast<int>(look);
    // The id selector limits the fill and border to this frame, so its child labels do not inherit
    // them.
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 2px solid %3; "
                                 "border-radius: 7px; }")
                      .arg(objectName(), QLatin1String(fill[i]), QLatin1String(edge[i])));
}

bool GameTile::eventFilter(QObject* watched, QEvent* event) {
    // A quick second click arrives as a double click: it is a click like the first.
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit clicked(number_);
        // Returning true consumes the press so the child does not handle it too.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void PictureView::setPicture(const QPixmap& picture) {
    picture_ = picture;
    // Dropping the cache makes the next paint rescale the new picture.
    scaled_ = QPixmap();
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (picture_.isNull()) {
        p.fillRect(rect(), QColor(0xF4, 0xEF, 0xE2));
        return;
    }
    // Scaled in device pixels: 200×100 at a ratio of 2 gives a 400×200 pixmap, drawn back at
    // 200×100 logical pixels.
    const QSize want = size() * devicePixelRatioF();
    if (scaled_.size() != want) {
        scaled_ = picture_.scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled_.setDevicePixelRatio(devicePixelRatioF());
    }
    p.drawPixmap(0, 0, scaled_);
}
