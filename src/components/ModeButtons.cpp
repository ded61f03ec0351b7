/*
 * Builds a vertical column of mode buttons, one per caption, numbered from 1 in their object names
 * and in the chosen signal. Each button's mark is kept twice, as its icon and as an integer
 * property, so markOf can read back what setMark last applied without comparing icons. mark
 * recolours the whole column from the settings each time it is called.
 */
#include "components/ModeButtons.h"

#include "components/StudyIcons.h"
#include "core/Settings.h"

#include <QVBoxLayout>

ModeButtons::ModeButtons(const QStringList& captions, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ModePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QToolButton(this);
        // Object names run sSpeedButton1, sSpeedButton2, …, so the first caption is mode 1,
        // matching button(mode) and chosen.
        b->setObjectName(QStringLiteral("sSpeedButton%1").arg(i + 1));
        b->setText(captions[i]);
        setMark(b, Mark::Normal);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(36, 36));
        b->setFixedSize(96, 86);
        QFont f = b->font();
        f.setBold(true);
        f.setPixelSize(14);
        b->setFont(f);
        // Capturing i by value gives each button its own mode number; index 0 emits chosen(1).
        connect(b, &QToolButton::clicked, this, [this, i] { emit chosen(i + 1); });
        layout->addWidget(b);
        buttons_ << b;
    }
    // The stretch after the buttons keeps them packed at the top, and widgets added later by
    // addBelow go after it, so they sit at the foot.
    layout->addStretch(1);
}

void ModeButtons::addBelow(QWidget* widget) {
    layout()->addWidget(widget);
}

void ModeButtons::mark(int current, const Settings& settings, const QString& section) {
    for (int i = 0; i < buttons_.size(); ++i) {
        const bool isCurrent = i + 1 == current;
        const bool finished =
            settings.readInteger(section, QStringLiteral("Learn_%1").arg(i + 1), 0) != 0;
        // Current wins over finished: the current mode shows the current picture even when its
        // Learn_k key is set.
        setMark(buttons_[i], isCurrent ? Mark::Current : finished ? Mark::Finished : Mark::Normal);
        buttons_[i]->setDown(isCurrent);
    }
}

void ModeButtons::markAllFinished() {
    for (QToolButton* b : buttons_) setMark(b, Mark::Finished);
}

void ModeButtons::setMark(QToolButton* button, Mark mark) {
    button->setIcon(mark == Mark::Current    ? StudyIcons::modeCurrent()
                    : mark == Mark::Finished ? StudyIcons::modeFinished()
                                             : StudyIcons::modeNormal());
    button->setProperty(kMarkProperty, static_cast<int>(mark));
}

ModeButtons::Mark ModeButtons::markOf(int mode) const {
    const QToolButton* b = button(mode);
    // A mode with no button, such as 0 or one past the count, reads as Normal.
    return b ? static_cast<Mark>(b->property(kMarkProperty).toInt()) : Mark::Normal;
}
