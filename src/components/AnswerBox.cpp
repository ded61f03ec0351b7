/*
 * Builds the typed-answer row and keeps the "宽松判定" box in step with a shared setting. bindLenient
 * must be called first for the box to show and write the setting. The box re-reads the setting
 * whenever the widget shows, is cleared or is asked lenient(), and a toggle writes it back. An
 * event filter on the line edit turns Return and Enter into entered(). The drills call
 * showVerdict, showComparison and setLocked after judging, and clear() before the next item.
 */
#include "components/AnswerBox.h"

#include "components/AnswerCheck.h"
#include "components/PageLabels.h"
#include "components/StudyIcons.h"
#include "core/Settings.h"
#include "widgets/Fonts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString kLenientSection = QStringLiteral("SystemSet");
const QString kLenientKey = QStringLiteral("LenientJudge");

}  // namespace

AnswerBox::AnswerBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AnswerRow"));
    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("sEdit1"));
    edit->setFont(spanishFont(26));
    edit->setAlignment(Qt::AlignCenter);
    edit->setMinimumWidth(320);
    edit->setPlaceholderText(QStringLiteral("输入单词后按回车键"));
    // The filter in eventFilter catches Return and Enter before the line edit handles them.
    edit->installEventFilter(this);
    picture = pictureLabel(QStringLiteral("Image2"), this);
    okPicture = pictureLabel(QStringLiteral("Image_OK"), this);
    // okPicture and noPicture stay hidden; they only hold the pixmaps that showVerdict copies into
    // picture.
    okPicture->setPixmap(StudyIcons::answer(true));
    okPicture->hide();
    noPicture = pictureLabel(QStringLiteral("Image_NO"), this);
    noPicture->setPixmap(StudyIcons::answer(false));
    noPicture->hide();
    lenientBox = new QCheckBox(QStringLiteral("宽松判定"), this);
    lenientBox->setObjectName(QStringLiteral("LenientJudge"));
    lenientBox->setToolTip(QStringLiteral("只差重音、大小写或 ¿¡.,!? 标点时也算正确"));
    lenientBox->setFocusPolicy(Qt::NoFocus);  // the answer box keeps the focus
    marks = new QLabel(this);
    marks->setObjectName(QStringLiteral("AnswerMarks"));
    marks->setTextFormat(Qt::RichText);
    marks->setFont(spanishFont(18));
    marks->setWordWrap(true);
    marks->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    marks->setToolTip(AnswerCheck::legend());
    marks->hide();

    // Kept so useFullWidth can reach the leading and trailing stretches.
    row_ = new QHBoxLayout;
    QHBoxLayout* row = row_;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // Matches the picture's width on the right, so the edit stays centred in the row.
    row->addSpacing(picture->width() + row->spacing());  // keeps the box centred
    row->addWidget(edit, 4);
    row->addWidget(picture);
    row->addStretch(1);
    auto* lenientRow = new QHBoxLayout;
    lenientRow->addStretch(1);
    lenientRow->addWidget(lenientBox);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(row);
    layout->addWidget(marks);
    layout->addLayout(lenientRow);
}

void AnswerBox::useFullWidth() {
    // Item 0 is the leading stretch and the last item the trailing one; with both at 0, the edit's
    // stretch of 4 takes the row.
    row_->setStretch(0, 0);
    row_->setStretch(row_->count() - 1, 0);
}

void AnswerBox::bindLenient(Settings& settings) {
    settings_ = &settings;
    readLenient();
    // After a toggle, focus returns to the edit so the learner can keep typing.
    connect(lenientBox, &QCheckBox::toggled, this, [this](bool on) {
        if (settings_) settings_->writeBool(kLenientSection, kLenientKey, on);
        edit->setFocus();
    });
}

void AnswerBox::readLenient() {
    if (!settings_) return;
    // Blocking signals keeps setChecked from firing toggled, which would write the value back and
    // move focus.
    const QSignalBlocker quiet(lenientBox);
    lenientBox->setChecked(settings_->readBool(kLenientSection, kLenientKey, false));
}

bool AnswerBox::lenient() {
    readLenient();  // the settings dialog may have changed it since the box showed
    return lenientBox->isChecked();
}

void AnswerBox::showVerdict(bool right) {
    picture->setPixmap((right ? okPicture : noPicture)->pixmap());
}

void AnswerBox::showComparison(const QString& typedText, const QString& stored) {
    marks->setText(AnswerCheck::markedHtml(AnswerCheck::compare(typedText, stored)));
    marks->show();
}

void AnswerBox::setLocked(bool locked) {
    edit->setReadOnly(locked);
    edit->setStyleSheet(
        locked ? QStringLiteral("QLineEdit { background: #ECECEC; color: #606060; }") : QString());
}

void AnswerBox::clear() {
    setLocked(false);
    picture->clear();
    edit->clear();
    marks->clear();
    marks->hide();
    readLenient();
}

void AnswerBox::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    readLenient();
}

bool AnswerBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Covers both the main Return key and the keypad Enter. Returning true stops the event
        // there.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit entered();
            return true;
        }
    }
    // Every other event goes on as usual.
    return QWidget::eventFilter(watched, event);
}
