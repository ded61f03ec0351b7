#include "components/PageLabels.h"

QLabel* wordLabel(const QString& name, const QFont& font, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

QLabel* pictureLabel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFixedSize(40, 40);
    return l;
}

void keepPlaceWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

QLabel* counterLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(90);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QFrame* whiteArea(const QString& name, QWidget* parent) {
    auto* area = new QFrame(parent);
    area->setObjectName(name);
    area->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: white; border: 1px solid #B8C6D8; }").arg(name));
    return area;
}

QToolButton* pageButton(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setMinimumSize(84, 34);
    return b;
}
