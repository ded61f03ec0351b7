/*
 * Builds one navigation column of tool buttons from Item descriptions. Each button's icon is drawn
 * on demand by a QIconEngine as a coloured rounded badge showing the caption's first letter. The
 * hue comes from group*5 plus the button's index, so neighbouring buttons and groups differ in
 * colour. Items marked radio join an exclusive QButtonGroup, with their index as id. press and
 * releaseAll drive that group from code the way a learner's clicks would.
 */
#include "shell/TBarFrame.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>

QFont navigationIconFont() {
    QFont f = QGuiApplication::font();
    f.setPixelSize(20);
    f.setBold(true);
    return f;
}

namespace {

constexpr int kBadge = 40;

void drawBadge(QPainter& p, const QPoint& at, const QString& letter, int hueSeed,
               const QFont& font) {
    p.save();
    p.translate(at);
    p.setRenderHint(QPainter::Antialiasing);
    // The hue steps 47 degrees per seed and wraps at 360. Seed 3 gives 141, and seed 8 gives 376 %
    // 360 = 16.
    const QColor base = QColor::fromHsv((hueSeed * 47) % 360, 150, 210);
    QLinearGradient g(0, 0, 0, kBadge);
    g.setColorAt(0, base.lighter(130));
    g.setColorAt(1, base.darker(120));
    p.setBrush(g);
    p.setPen(base.darker(150));
    // A 36-pixel square, inset 2 pixels inside the 40-pixel badge, with 9-pixel corners.
    p.drawRoundedRect(QRectF(2, 2, 36, 36), 9, 9);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, kBadge, kBadge), Qt::AlignCenter, letter);
    p.restore();
}

// Drawn when the button is drawn, straight onto it: five pixmaps painted while the main window
// was being built cost more than the rest of its first page. A pixmap is made only when one is
// asked for (the disabled look is made from it).
class BadgeEngine : public QIconEngine {
  public:
    BadgeEngine(QString letter, int hueSeed, QFont font)
        : letter_(std::move(letter)), hueSeed_(hueSeed), font_(std::move(font)) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return size.boundedTo(QSize(kBadge, kBadge));
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // Only a normal-state paint at exactly 40x40 draws straight onto the painter. Any other
        // size, or the disabled mode, goes through pixmap so QIcon can scale and grey the badge.
        if (mode == QIcon::Disabled || rect.size() != QSize(kBadge, kBadge)) {
            painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
            return;
        }
        drawBadge(*painter, rect.topLeft(), letter_, hueSeed_, font_);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // Always drawn at 40x40. QIcon then scales the result to the size asked for and applies
        // the mode's look.
        QPixmap pm(kBadge, kBadge);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);  // ended before the icon copies the pixmap
            drawBadge(p, QPoint(0, 0), letter_, hueSeed_, font_);
        }
        return QIcon(pm).pixmap(size, mode, state);
    }
    // The copy keeps the letter, seed and font, so a copied icon draws the same badge.
    QIconEngine* clone() const override { return new BadgeEngine(letter_, hueSeed_, font_); }

  private:
    QString letter_;
    int hueSeed_;
    QFont font_;
};

}  // namespace

QIcon navigationIcon(const QString& caption, int hueSeed, const QFont& font) {
    // An empty caption gives an empty letter: a badge with no text.
    return QIcon(new BadgeEngine(caption.left(1), hueSeed, font));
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
        // The seed is group*5+n. Example: the third button (n=2) of group 1 gets seed 7.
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
            // n counts every item, non-radio ones too, so a button's group id equals its index in
            // button().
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
    // An index out of range gives nullptr from button(); that case and a disabled button are both
    // ignored.
    if (!b || !b->isEnabled()) return;
    // Checked before the click so the click cannot toggle it up. It is checked again afterwards so
    // it stays down even if its action cleared the group.
    if (b->isCheckable()) b->setChecked(true);
    b->click();
    if (b->isCheckable()) b->setChecked(true);
}

void TBarFrame::releaseAll() {
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while all are cleared.
    radio_.setExclusive(false);
    for (QToolButton* b : buttons_) b->setChecked(false);
    radio_.setExclusive(true);
}
