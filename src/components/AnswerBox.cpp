#include "components/AnswerBox.h"

#include "components/PageLabels.h"
#include "components/StudyIcons.h"
#include "widgets/Fonts.h"

#include <QHBoxLayout>
#include <QKeyEvent>

AnswerBox::AnswerBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AnswerRow"));
    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("sEdit1"));
    edit->setFont(spanishFont(26));
    edit->setAlignment(Qt::AlignCenter);
    edit->setMinimumWidth(320);
    edit->setPlaceholderText(QStringLiteral("输入单词后按回车键"));
    edit->installEventFilter(this);
    picture = pictureLabel(QStringLiteral("Image2"), this);
    okPicture = pictureLabel(QStringLiteral("Image_OK"), this);
    okPicture->setPixmap(StudyIcons::answer(true));
    okPicture->hide();
    noPicture = pictureLabel(QStringLiteral("Image_NO"), this);
    noPicture->setPixmap(StudyIcons::answer(false));
    noPicture->hide();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addSpacing(picture->width() + row->spacing());  // keeps the box centred
    row->addWidget(edit, 4);
    row->addWidget(picture);
    row->addStretch(1);
}

void AnswerBox::showVerdict(bool right) {
    picture->setPixmap((right ? okPicture : noPicture)->pixmap());
}

void AnswerBox::clear() {
    picture->clear();
    edit->clear();
}

bool AnswerBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit entered();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
