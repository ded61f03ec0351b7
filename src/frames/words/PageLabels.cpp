#include "frames/words/PageLabels.h"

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
