/*
 * Free helpers that create the labels, frames, buttons and rows the study pages share. Each one
 * gives its widget an object name and a parent, so the widget can be found and styled by name.
 * subModeRow and checkedSubMode work as a pair over one list of radio buttons: the first fills the
 * list, and the second reads the checked number back from it.
 */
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
    // With this flag set, the layout still reserves the widget's size while it is hidden.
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

QHBoxLayout* subModeRow(const QStringList& captions, const QString& prefix,
                        QList<QRadioButton*>& buttons, QWidget* parent,
                        const std::function<void(int)>& chosen) {
    auto* row = new QHBoxLayout;
    row->setSpacing(18);
    // The list is cleared first, so building a row again replaces the old buttons rather than
    // appending to them.
    buttons.clear();
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = new QRadioButton(captions[i], parent);
        buttons << r;
        r->setObjectName(QStringLiteral("%1_sRadioButton%2").arg(prefix).arg(i + 1));
        // toggled fires both for the button turned off and for the one turned on, and only the one
        // turned on calls chosen, so one click gives one call. Because parent is the connection's
        // context, the connection ends when parent is destroyed.
        QObject::connect(r, &QRadioButton::toggled, parent, [chosen, i](bool on) {
            if (on) chosen(i + 1);
        });
        row->addWidget(r);
    }
    row->addStretch(1);
    return row;
}

int checkedSubMode(const QList<QRadioButton*>& buttons) {
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return i + 1;
    // With no button checked, or an empty list, the first sub-mode is assumed.
    return 1;
}

QHBoxLayout* counterRow(QLabel* done, QLabel* count, QWidget* button) {
    auto* row = new QHBoxLayout;
    row->addWidget(done);
    row->addWidget(count);
    row->addStretch(1);
    row->addWidget(button);
    return row;
}
