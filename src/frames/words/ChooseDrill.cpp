/*
 * Runs the listen-and-choose drill on its page: ListenChoose keeps the queue and judges the
 * answers, while this class fills the widgets, feeds the review and paces each step with four
 * single-shot timers. showAfterLoad starts Timer_ABCD, which builds a question and has it spoken.
 * A click on an option is judged once, shows its picture and starts either the pause (Timer2) that
 * leads back to the next question or, after the last right answer, Timer4, which shows the closing
 * message and reloads. Timer3 marks the right option half a second after any answer. A variant
 * change stops every timer, clears the drill and reloads.
 */
#include "frames/words/ChooseDrill.h"

#include "components/ClipRoutine.h"
#include "components/DrillHost.h"
#include "components/FrameContext.h"
#include "components/ReviewFeed.h"
#include "components/WordLesson.h"
#include "core/Dialogs.h"
#include "frames/words/ReviewChoosePage.h"
#include "store/WorkingTable.h"
#include "widgets/Fonts.h"

namespace {

// Each timer fires once per start(); the object name is what timer() looks up.
void setTimer(QTimer& t, const char* name, int ms) {
    t.setObjectName(QLatin1String(name));
    t.setSingleShot(true);
    t.setInterval(ms);
}

}  // namespace

ChooseDrill::ChooseDrill(DrillHost& host, ReviewChoosePage& page)
    : QObject(&page), host_(host), page_(page) {
    // A 1 ms interval defers building the question to the event loop instead of doing it inside
    // the caller.
    setTimer(timerABCD_, "Timer_ABCD", 1);
    setTimer(timer2_, "Timer2", 1);
    setTimer(timer3_, "Timer3", 500);
    setTimer(timer4_, "Timer4", 1000);
    connect(&timerABCD_, &QTimer::timeout, this, &ChooseDrill::Timer_ABCDTimer);
    connect(&timer2_, &QTimer::timeout, this, &ChooseDrill::Timer2Timer);
    connect(&timer3_, &QTimer::timeout, this, &ChooseDrill::Timer3Timer);
    connect(&timer4_, &QTimer::timeout, this, &ChooseDrill::Timer4Timer);
    // toggled also fires for the button being unchecked, so only the newly checked button acts;
    // clicking the already checked one does nothing.
    connect(page_.meaningVariant, &QRadioButton::toggled, this, [this](bool on) {
        if (on) variantClicked(1);
    });
    connect(page_.wordVariant, &QRadioButton::toggled, this, [this](bool on) {
        if (on) variantClicked(2);
    });
    connect(page_.showPrompt, &QCheckBox::toggled, this, &ChooseDrill::hintToggled);
    connect(&page_, &ReviewChoosePage::optionClicked, this, &ChooseDrill::optionClick);
    connect(page_.speak, &QToolButton::clicked, this, &ChooseDrill::sSpeedButton4Click);
}

bool ChooseDrill::choosingMeaning() const {
    return page_.meaningVariant->isChecked();
}

// Finds a timer by object name, e.g. "Timer3" gives the 500 ms one; an unknown name gives nullptr.
QTimer* ChooseDrill::timer(const QString& name) {
    for (QTimer* t : {&timerABCD_, &timer2_, &timer3_, &timer4_})
        if (t->objectName() == name) return t;
    return nullptr;
}

void ChooseDrill::stopTimers() {
    for (QTimer* t : {&timerABCD_, &timer2_, &timer3_, &timer4_}) t->stop();
}

void ChooseDrill::clear() {
    page_.clearQuestion();
    page_.clearPictures();
    // A default ListenChoose has an empty full list, so enoughWords() is false until showAfterLoad
    // starts a new pass.
    drill_ = ListenChoose();
    page_.resetCounters();
}

void ChooseDrill::showAfterLoad(const QList<int>& order) {
    page_.clearQuestion();
    page_.clearPictures();
    drill_.start(order);
    page_.rightCount->setText(QStringLiteral("0"));
    page_.wrongCount->setText(QStringLiteral("0"));
    page_.done->setText(QStringLiteral("完成:%1").arg(drill_.done()));
    page_.count->setText(QStringLiteral("总共:%1").arg(drill_.total()));
    // When choosing the meaning, the prompt shows the word, hence the word caption; the other
    // variant shows the meaning.
    page_.promptCaption->setText(choosingMeaning() ? QStringLiteral("单词:")
                                                   : QStringLiteral("词意:"));
    page_.applyVariantFonts();
    page_.prompt->setVisible(page_.showPrompt->isChecked());
    timerABCD_.start();
}

QString ChooseDrill::optionText(int recNo) const {
    const WorkingTable& table = host_.table();
    // Options show what is to be chosen: the word when choosing the word, the meaning text
    // otherwise.
    if (!choosingMeaning()) return table.valueAt(recNo, "DanCi").toString();
    return WordLesson::meaningText(table.valueAt(recNo, "CiXing"), table.valueAt(recNo, "CiYi"),
                                   false);
}

void ChooseDrill::Timer_ABCDTimer() {
    timerABCD_.stop();
    if (!drill_.enoughWords()) {
        // Three wrong options cannot be drawn: say so where the question would be.
        page_.promptCaption->setText(QStringLiteral("提示:"));
        page_.prompt->setFont(chineseFont(18, true));
        page_.prompt->setText(
            QStringLiteral("「%1」只有 %2 个单词，听选记忆至少需要 4 个单词。"
                           "请点击上方的课程名称选择其他课程，或使用回想记忆、听写记忆。")
                .arg(host_.lessonName())
                .arg(drill_.total()));
        page_.prompt->show();
        return;
    }
    // next() leaves the asked word at the front of the queue; answer() later decides whether it
    // leaves or goes to the back.
    const auto question = drill_.next();
    if (!question) return;
    WorkingTable& table = host_.table();
    // The prompt below reads the current record through text() and value(), so the table must
    // first stand on the asked word.
    table.moveTo(question->asked);
    page_.prompt->setText(choosingMeaning() ? table.text("DanCi")
                                            : WordLesson::meaningText(table.value("CiXing"),
                                                                      table.value("CiYi"), false));
    page_.prompt->setVisible(page_.showPrompt->isChecked());
    for (int i = 0; i < ListenChoose::kOptions; ++i)
        page_.optionTexts[i]->setText(optionText(question->options[static_cast<size_t>(i)]));
    sSpeedButton4Click();
}

void ChooseDrill::optionClick(int option) {
    // A closed question (during a pause or after the last answer) ignores further clicks, so each
    // question gets exactly one verdict.
    if (!drill_.isOpen()) return;
    page_.clearPictures();
    const bool right = drill_.answer(option).value_or(false);
    feedReview(host_, review::Source::ListenChoose, right);
    page_.showPicture(option, right);
    if (right) {
        page_.rightCount->setText(QString::number(drill_.rightCount()));
    } else {
        page_.wrongCount->setText(QString::number(drill_.wrongCount()));
    }
    host_.context().clips.playAnswerSound(right, QStringLiteral("System"));
    page_.done->setText(QStringLiteral("完成:%1").arg(drill_.done()));
    // After the last right answer the picture is cleared and Timer4 ends the pass 1 s later;
    // otherwise a wrong answer waits 2.5 s before the next question and a right one 1.5 s.
    if (drill_.finished()) {
        page_.clearPictures();
        timer4_.start();
    } else {
        timer2_.setInterval(right ? 1500 : 2500);
        timer2_.start();
    }
    // Runs for every answer: the tick on the right option comes 500 ms later, so a wrong pick
    // first shows its cross and then where the right answer was.
    timer3_.start();
}

void ChooseDrill::Timer3Timer() {
    timer3_.stop();
    // question() still holds the answered question, because answer() closes it without resetting
    // it.
    if (drill_.question()) page_.showPicture(drill_.question()->right, true);
}

void ChooseDrill::Timer2Timer() {
    timer2_.stop();
    page_.clearQuestion();
    page_.clearPictures();
    timerABCD_.start();
}

void ChooseDrill::Timer4Timer() {
    timer4_.stop();
    const QString lesson = host_.lessonName();
    const QString text =
        choosingMeaning()
            ? QStringLiteral(" 在听选练习中已学习完，可以继续选择新的内容进行听选练习。")
            : QStringLiteral(" 在听写练习中已学习完，可以继续选择新的内容进行听选练习。");
    host_.context().dialogs.message({QStringLiteral("提示"), "「" + lesson + "」" + text,
                                     Dialogs::Icon::Information, Dialogs::Ok, false});
    host_.reload();
}

void ChooseDrill::variantClicked(int variant) {
    // Stopping first keeps a pending question or pause from acting on the drill that clear()
    // empties.
    stopTimers();
    clear();
    page_.promptCaption->setText(variant == 1 ? QStringLiteral("单词:") : QStringLiteral("词意:"));
    page_.applyVariantFonts();
    host_.reload();
}

void ChooseDrill::hintToggled(bool on) {
    // The notice for a lesson too small for this mode stays visible.
    page_.prompt->setVisible(on || !drill_.enoughWords());
}

void ChooseDrill::sSpeedButton4Click() {
    host_.speakSoon();
}
