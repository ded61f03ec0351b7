#include "shell/TBarFrame.h"

#include <QGuiApplication>
#include <QPainter>
#include <QVBoxLayout>

QFont navigationIconFont() {
    QFont f = QGuiApplication::font();
    f.setPixelSize(20);
    f.setBold(true);
    return f;
}

QIcon navigationIcon(const QString& caption, int hueSeed, const QFont& font) {
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = QColor::fromHsv((hueSeed * 47) % 360, 150, 210);
    QLinearGradient g(0, 0, 0, 40);
    g.setColorAt(0, base.lighter(130));
    g.setColorAt(1, base.darker(120));
    p.setBrush(g);
    p.setPen(base.darker(150));
    p.drawRoundedRect(QRectF(2, 2, 36, 36), 9, 9);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 40, 40), Qt::AlignCenter, caption.left(1));
    p.end();  // a pixmap still being painted would be copied into the icon
    return QIcon(pm);
}

TBarFrame::TBarFrame(int group, const QList<Item>& items, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BarFrame%1").arg(group + 1));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    radio_.setExclusive(true);
    int n = 0;
    const QFont iconFont = navigationIconFont();
    for (const Item& item : items) {
        auto* button = new QToolButton(this);
        button->setText(item.caption);
        button->setIcon(navigationIcon(item.caption, group * 5 + n, iconFont));
        button->setIconSize(QSize(40, 40));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFixedSize(172, 77);
        button->setAutoRaise(true);
        button->setEnabled(item.enabled);
        button->setVisible(item.visible);
        if (!item.enabled && !item.tip.isEmpty()) button->setToolTip(item.tip);
        QFont f = button->font();
        f.setPixelSize(14);
        button->setFont(f);
        if (item.radio) {
            button->setCheckable(true);
            radio_.addButton(button, n);
        }
        if (item.action) connect(button, &QToolButton::clicked, this, item.action);
        layout->addWidget(button, 0, Qt::AlignHCenter);
        buttons_ << button;
        ++n;
    }
    layout->addStretch(1);
}

void TBarFrame::press(int index) {
    QToolButton* b = button(index);
    if (!b || !b->isEnabled()) return;
    if (b->isCheckable()) b->setChecked(true);
    b->click();
    if (b->isCheckable()) b->setChecked(true);
}

void TBarFrame::releaseAll() {
    radio_.setExclusive(false);
    for (QToolButton* b : buttons_) b->setChecked(false);
    radio_.setExclusive(true);
}
