#include "frames/words/SpellingDrill.h"

#include "core/Settings.h"
#include "frames/words/ModeButtons.h"
#include "frames/words/TWordFrame01.h"
#include "frames/words/WordSettingsStrip.h"
#include "shell/ClipRoutine.h"
#include "shell/TAboutForm.h"

namespace {

const QString kSection = QStringLiteral("WordSteno");

}  // namespace

SpellingDrill::SpellingDrill(TWordFrame01& frame, SpellingPage& page)
    : QObject(&page), frame_(frame), page_(page) {
    timer_.setObjectName(QStringLiteral("PX_Timer"));
    timer_.setSingleShot(true);
    timer_.setInterval(2000);
    connect(&timer_, &QTimer::timeout, this, &SpellingDrill::PX_TimerTimer);
    connect(&page_, &SpellingPage::answerEntered, this, &SpellingDrill::judge);
    connect(page_.speak, &QToolButton::clicked, this, &SpellingDrill::sSpeedButton12Click);
    connect(&page_, &WordDrillPage::subModeChosen, this, [this](int mode) {
        Settings::instance()->writeInteger(kSection, "PX_Learn_Mode", mode);
        if (frame_.isPageShowing(&page_)) page_.answer->setFocus();
    });
}

void SpellingDrill::enter() {
    page_.checkSubMode(Settings::instance()->readInteger(kSection, "PX_Learn_Mode", 1));
}

void SpellingDrill::showDone() {
    page_.setDone(frame_.total() - frame_.table().recordCount());
}

void SpellingDrill::refill() {
    page_.clearLabels();
    page_.applySubMode();
    page_.fillLabels(frame_.table());
}

void SpellingDrill::showAfterLoad() {
    frame_.strip()->positionLabel->setText(QStringLiteral("拼写记忆"));
    page_.clearAnswer();
    showDone();
    page_.setTotal(frame_.total());
    refill();
    frame_.startSpeak();  // the load's move to the first word speaks it
}

void SpellingDrill::showOnMove() {
    page_.clearAnswer();
    refill();
    showDone();
    frame_.startSpeak();
}

void SpellingDrill::judge() {
    WorkingTable& table = frame_.table();
    const QString typed = page_.answer->text().trimmed();
    if (typed.isEmpty() || table.isEmpty()) return;
    const bool right = typed == table.text("DanCi");
    page_.showVerdict(right);
    verdict_ = right ? 1 : 0;
    if (TAboutForm* hub = TAboutForm::instance())
        playAnswerSound(hub->SoundPlay(), right, QStringLiteral("SystemSet"));
    page_.showAll();
    if (table.recordCount() < 2) {
        timer_.stop();  // an earlier verdict's wait must not act after the message
        page_.setDone(frame_.total());
        if (drillFinished(frame_.lessonName(),
                          QStringLiteral("在拼写记忆中已经学习完，点击“确定”选择新的课程进行学习，"
                                         "点击“取消”则重新开始逐词记忆学习。"))) {
            frame_.startHint(500);
        } else {
            frame_.reload();
        }
        return;
    }
    timer_.setInterval(right ? 1500 : 3500);
    timer_.start();  // a new verdict restarts the wait
}

void SpellingDrill::PX_TimerTimer() {
    timer_.stop();
    if (verdict_ == 0) {
        frame_.moveWordToBack();
    } else {
        frame_.table().removeCurrent();
    }
}

void SpellingDrill::sSpeedButton12Click() {
    frame_.speak(0);
    page_.answer->setFocus();
}
