/*
 * Handles what follows a drill answer. `judgeTyped` checks the typed answer, shows and sounds the
 * verdict, then calls `judged`. On the last remaining record, `judged` opens the finish message.
 * Otherwise it locks the answer box and starts the single-shot timer. When the timer fires,
 * `waitEnded` unlocks the box and either removes the word or sends it to the back. `stop` cancels
 * a pending wait.
 */
#include "components/DrillEnding.h"

#include "components/AnswerBox.h"
#include "components/AnswerCheck.h"
#include "components/ClipRoutine.h"
#include "components/DrillHost.h"
#include "components/FrameContext.h"
#include "core/Dialogs.h"
#include "store/WorkingTable.h"
#include "widgets/QtDialogs.h"

#include <QWidget>

DrillEnding::DrillEnding(DrillHost& host, const char* timerName, QObject* parent)
    : QObject(parent), host_(host) {
    timer_.setObjectName(QLatin1String(timerName));
    timer_.setSingleShot(true);
    // This interval is replaced by `judged` before every start.
    timer_.setInterval(2000);
    connect(&timer_, &QTimer::timeout, this, &DrillEnding::waitEnded);
}

bool DrillEnding::judged(bool right, const QString& finishText, const std::function<void()>& onOk,
                         const QRect& keepClear) {
    verdict_ = right ? 1 : 0;
    // Fewer than two records means this was the last word left, so no wait follows.
    if (host_.table().recordCount() < 2) {
        timer_.stop();  // an earlier verdict's wait must not act after the message
        // The last answer stands, during the message and after it, until a new load.
        ended_ = true;
        lockBox(true);
        finishDrill(host_, finishText, onOk, keepClear);
        return true;
    }
    lockBox(true);
    // A right answer waits 1.5 s before the word goes; a wrong one leaves 3.5 s to read the
    // comparison.
    timer_.setInterval(right ? 1500 : 3500);
    timer_.start();
    return false;
}

bool DrillEnding::judgeTyped(AnswerBox& box, const QString& stored, const QString& soundSection,
                             const std::function<void(bool last)>& reveal,
                             const QString& finishText) {
    // The box is remembered so that `lockBox` can lock and unlock it later from the timer and from
    // `stop`.
    box_ = &box;
    const QString typed = box.typed();
    const bool right = AnswerCheck::isRight(typed, stored, box.lenient());
    box.showVerdict(right);
    // A lenient match can be right without being exact; the comparison is shown then too.
    if (!AnswerCheck::isExact(typed, stored)) box.showComparison(typed, stored);
    host_.context().clips.playAnswerSound(right, soundSection);
    // The reveal is told whether this was the last word, before the finish message can open.
    reveal(host_.table().recordCount() < 2);
    judged(
        right, finishText, [this] { host_.startHint(500); }, answerArea(box));
    return right;
}

void DrillEnding::lockBox(bool locked) {
    if (box_) box_->setLocked(locked);
}

void DrillEnding::stop() {
    timer_.stop();
    ended_ = false;
    lockBox(false);
}

void DrillEnding::waitEnded() {
    timer_.stop();
    lockBox(false);
    // A wrong word goes to the back to be asked again; a right one leaves the table.
    if (verdict_ == 0) {
        host_.moveWordToBack();
    } else {
        host_.table().removeCurrent();
    }
}

void finishDrill(DrillHost& host, const QString& text, const std::function<void()>& onOk,
                 const QRect& keepClear) {
    const Dialogs::Message message{QStringLiteral("提示"),
                                   host.lessonName() + QStringLiteral("\r\n") + text,
                                   Dialogs::Icon::Information, Dialogs::Ok | Dialogs::Cancel, true};
    // The message box is placed clear of the answer area, and the placement is reset afterwards so
    // it affects only this message.
    QtDialogs::placeNextClearOf(keepClear);
    const int answer = host.context().dialogs.message(message);
    QtDialogs::placeNextClearOf(QRect());  // a test double leaves it unread
    // Ok continues through `onOk`; Cancel, or any other answer, reloads the lesson.
    if (answer == Dialogs::Ok) {
        if (onOk) onOk();
    } else {
        host.reload();
    }
}

QRect answerArea(const AnswerBox& box) {
    // The area is in screen coordinates: the box joined with every visible, non-window sibling
    // under the same parent.
    QRect area(box.mapToGlobal(QPoint(0, 0)), box.size());
    const QWidget* around = box.parentWidget();
    if (!around) return area;
    for (const QWidget* w : around->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !w->isWindow())
            area |= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return area;
}
