#include "widgets/PanelButton.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmapCache>

namespace {

// Buttons of one size share their panel: a window's row of equal buttons fills one gradient.
QPixmap panel(QSize size, qreal ratio, const QColor& face, const QColor& edge, bool down) {
    const QString key = QStringLiteral("vocalo-panel-%1x%2@%3-%4-%5-%6")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio)
                            .arg(face.rgba())
                            .arg(edge.rgba())
                            .arg(down);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm)) return pm;
    pm = QPixmap(size * ratio);
    pm.setDevicePixelRatio(ratio);
    QPainter p(&pm);
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, down ? face.darker(108) : face.lighter(112));
    shade.setColorAt(1, down ? face.darker(102) : face.darker(106));
    const QRect frame(0, 0, size.width() - 1, size.height() - 1);
    p.fillRect(frame, shade);
    p.setPen(edge);
    p.drawRect(frame);
    p.end();
    QPixmapCache::insert(key, pm);
    return pm;
}

}  // namespace

PanelButton::PanelButton(QWidget* parent) : QToolButton(parent) {
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAttribute(Qt::WA_Hover);
}

void PanelButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const bool down = isDown() || isChecked();
    const bool hot = underMouse() && isEnabled();
    QColor face = pal.color(QPalette::Button);
    if (hot) face = face.lighter(106);
    // The focus shows once the keyboard has moved it, as the style's own buttons do.
    const bool focusShown = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    p.drawPixmap(0, 0,
                 panel(size(), devicePixelRatio(), face,
                       pal.color(focusShown ? QPalette::Highlight : QPalette::Mid), down));

    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QSize glyphSize = icon().isNull() ? QSize(0, 0) : icon().actualSize(iconSize(), mode);
    const int lineHeight = fontMetrics().height();
    const int gap = glyphSize.isEmpty() ? 0 : 6;
    // Icon and caption centred together; a press nudges them as a sunken button would.
    const int nudge = down ? 1 : 0;
    const int top = (height() - glyphSize.height() - gap - lineHeight) / 2 + nudge;
    // Painted rather than asked for as a pixmap: a drawn icon draws itself straight on the button.
    if (!glyphSize.isEmpty())
        icon().paint(&p, QRect(QPoint((width() - glyphSize.width()) / 2 + nudge, top), glyphSize),
                     Qt::AlignCenter, mode);
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(QRect(nudge, top + glyphSize.height() + gap, width(), lineHeight), Qt::AlignCenter,
               text());
}
