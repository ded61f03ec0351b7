/*
 * Helpers that create and name the word pages' labels and answer box, each owned by the given
 * parent.
 */
#include "frames/words/PageLabels.h"

#include "widgets/Fonts.h"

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

QLineEdit* answerBox(QWidget* parent, QObject* filter) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("sEdit1"));
    box->setFont(spanishFont(26));
    box->setAlignment(Qt::AlignCenter);
    box->setMinimumWidth(320);
    box->setPlaceholderText(QStringLiteral("输入单词后按回车键"));
    // The filter sees the box's events before the box does, so the given object can handle or
    // swallow its keys.
    box->installEventFilter(filter);
    return box;
}
