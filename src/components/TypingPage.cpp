/*
 * Builds the shared frame of a typing page. It has a sub-mode row whose choices are re-emitted as
 * subModeChosen, a white area whose vertical layout holds a stretch, a spacing, the answer box and
 * another stretch, and a counter row at the bottom. A subclass calls placeLabels() to insert its
 * labels between the top stretch and the answer box.
 */
#include "components/TypingPage.h"

#include "components/PageLabels.h"

#include <QFrame>
#include <QHBoxLayout>

TypingPage::TypingPage(const QStringList& captions, const QString& name, const QString& areaName,
                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(name);
    QHBoxLayout* top = subModeRow(captions, QStringLiteral("TXie"), subModes, this,
                                  [this](int mode) { emit subModeChosen(mode); });
    answerBox = new AnswerBox(this);

    QFrame* area = whiteArea(areaName, this);
    area_ = new QVBoxLayout(area);
    area_->setContentsMargins(20, 12, 20, 12);
    area_->setSpacing(10);
    // The area's slots are now 0 stretch, 1 spacing, 2 answer box and 3 stretch; placeLabels()
    // inserts from slot 1, which pushes the spacing below the labels.
    area_->addStretch(1);
    area_->addSpacing(8);
    area_->addWidget(answerBox);
    area_->addStretch(1);

    speak = pageButton(QStringLiteral("sSpeedButton12"), QStringLiteral("发 音"), this);
    done = counterLabel(QStringLiteral("TXie_JSLabel"), QStringLiteral("完成:"), this);
    count = counterLabel(QStringLiteral("TXie_RecCount_Label"), QStringLiteral("总共:"), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addWidget(area, 1);
    layout->addLayout(counterRow(done, count, speak));
}

void TypingPage::placeLabels(const QList<QLabel*>& labels) {
    int at = 1;  // after the top stretch
    for (QLabel* l : labels) {
        keepPlaceWhenHidden(l);
        // Inserting at increasing slots keeps the labels in list order. With two labels the area
        // reads: stretch, label 1, label 2, spacing, answer box, stretch.
        area_->insertWidget(at++, l);
    }
}

int TypingPage::subMode() const {
    return checkedSubMode(subModes);
}

void TypingPage::setDone(int value) {
    // The counter reads, for example, "完成:3"; resetCounters() puts back the caption with no
    // number.
    done->setText(QStringLiteral("完成:%1").arg(value));
}

void TypingPage::setTotal(int value) {
    count->setText(QStringLiteral("总共:%1").arg(value));
}

void TypingPage::resetCounters() {
    done->setText(QStringLiteral("完成:"));
    count->setText(QStringLiteral("总共:"));
}
