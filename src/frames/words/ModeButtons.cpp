/*
 * Builds a vertical column of large tool buttons, one per caption, each emitting chosen with its
 * 1-based position, and repaints their icons from stored progress: mark() gives each button the
 * current, finished or plain circle, and markAllFinished() gives all of them the finished one.
 * drillFinished asks OK or Cancel through the Dialogs instance.
 */
#include "frames/words/ModeButtons.h"

#include "core/Dialogs.h"
#include "core/Settings.h"

#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// A 30-pixel filled circle centred in 36 × 36, outlined in a darker shade of the same colour.
QPixmap base(const QColor& colour) {
    QPixmap pm(36, 36);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(130));
    p.setBrush(colour);
    p.drawEllipse(3, 3, 30, 30);
    return pm;
}

QIcon normalIcon() {
    return QIcon(base(QColor(0xB8, 0xC4, 0xD2)));
}

QIcon currentIcon() {
    QPixmap pm = base(QColor(0x2F, 0x6D, 0xB5));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(14, 10), QPoint(26, 18), QPoint(14, 26)}));
    return QIcon(pm);
}

QIcon finishedIcon() {
    QPixmap pm = base(QColor(0x2E, 0xA0, 0x4F));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygon({QPoint(10, 18), QPoint(16, 24), QPoint(26, 12)}));
    return QIcon(pm);
}

}  // namespace

ModeButtons::ModeButtons(const QStringList& captions, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ModePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("sSpeedButton%1").arg(i + 1));
        b->setText(captions[i]);
        b->setIcon(normalIcon());
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(36, 36));
        b->setFixedSize(96, 86);
        QFont f = b->font();
        f.setBold(true);
        f.setPixelSize(14);
        b->setFont(f);
        // i is captured by value, so the button at 0-based position k emits k + 1.
        connect(b, &QToolButton::clicked, this, [this, i] { emit chosen(i + 1); });
        layout->addWidget(b);
        buttons_ << b;
    }
    layout->addStretch(1);
}

void ModeButtons::mark(int current, const QString& section) {
    // With no Settings instance, no mode counts as finished.
    const Settings* settings = Settings::instance();
    for (int i = 0; i < buttons_.size(); ++i) {
        const bool isCurrent = i + 1 == current;
        const bool finished =
            settings &&
            settings->readInteger(section, QStringLiteral("Learn_%1").arg(i + 1), 0) != 0;
        // Current wins over finished: a finished current mode still shows the current icon and
        // stays pressed.
        buttons_[i]->setIcon(isCurrent ? currentIcon() : finished ? finishedIcon() : normalIcon());
        buttons_[i]->setDown(isCurrent);
    }
}

void ModeButtons::markAllFinished() {
    for (QToolButton* b : buttons_) b->setIcon(finishedIcon());
}

bool drillFinished(const QString& lesson, const QString& text) {
    // Any result other than Ok gives false.
    return Dialogs::instance().message(
               {QStringLiteral("提示"), lesson + QStringLiteral("\r\n") + text,
                Dialogs::Icon::Information, Dialogs::Ok | Dialogs::Cancel, true}) == Dialogs::Ok;
}
