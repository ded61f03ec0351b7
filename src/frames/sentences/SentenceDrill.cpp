/*
 * Drives the sentence-typing drill on a SentencePracticePage for a DrillHost: it shows the host
 * table's current JuZi with its JuYi, judges typed answers against the sentence and its
 * alternatives, feeds each verdict to review and hands the wait after a sentence to ending_. The
 * chosen sub-mode is saved under the Sentence section. In Translation mode the sentence is not
 * spoken when shown, the speak button stays disabled until the ending begins, and after the reveal
 * the sentence is spoken on a 700 ms timer.
 */
#include "frames/sentences/SentenceDrill.h"

#include "components/AnswerCheck.h"
#include "components/DrillHost.h"
#include "components/FrameContext.h"
#include "components/ReviewFeed.h"
#include "core/Settings.h"
#include "frames/sentences/SentencePracticePage.h"
#include "store/WorkingTable.h"

namespace {

const QString kSection = QStringLiteral("Sentence");
// After the answer sound, so the two do not sound over each other.
constexpr int kRevealClipMs = 700;

}  // namespace

// Parented to the page, so the drill is deleted with it; ending_ works through the host under the
// timer name TXie_Timer.
SentenceDrill::SentenceDrill(DrillHost& host, SentencePracticePage& page,
                             const SentenceLesson::Alternatives& alternatives)
    : QObject(&page),
      host_(host),
      page_(page),
      alternatives_(alternatives),
      ending_(host, "TXie_Timer", this) {
    revealTimer_.setObjectName(QStringLiteral("Reveal_Timer"));
    revealTimer_.setSingleShot(true);
    revealTimer_.setInterval(kRevealClipMs);
    connect(&revealTimer_, &QTimer::timeout, this, &SentenceDrill::Reveal_TimerTimer);
    page_.answerBox->bindLenient(host_.context().settings);
    connect(page_.answerBox, &AnswerBox::entered, this, &SentenceDrill::judge);
    connect(page_.speak, &QToolButton::clicked, this, &SentenceDrill::sSpeedButton12Click);
    connect(&page_, &SentencePracticePage::subModeChosen, this, &SentenceDrill::subModeClicked);
}

void SentenceDrill::enter() {
    // The saved sub-mode is read with 1 as the default and checked on the page.
    page_.checkSubMode(host_.context().settings.readInteger(kSection, "TXie_Learn_Mode", 1));
}

void SentenceDrill::stop() {
    ending_.stop();
    revealTimer_.stop();
}

// Speaking is allowed in every mode but Translation, and in Translation only while ending_ is
// busy, i.e. after the answer.
void SentenceDrill::enableSpeak() {
    page_.speak->setEnabled(page_.subMode() != SentencePracticePage::Translation || ending_.busy());
}

// The setting is written on every click, and focus returns to the edit only when the page is the
// one shown.
void SentenceDrill::subModeClicked(int mode) {
    // Only how the sentence shows changes; the queue stays as it is.
    if (!host_.table().isEmpty())
        page_.showSentence(host_.table().text("JuZi"), host_.table().text("JuYi"));
    enableSpeak();
    host_.context().settings.writeInteger(kSection, "TXie_Learn_Mode", mode);
    if (host_.isShowing(&page_)) page_.answerBox->edit->setFocus();
}

// Done is the total less the rows still in the table: 10 in all with 4 left shows 6.
void SentenceDrill::showDone() {
    page_.setDone(host_.total() - host_.table().recordCount());
}

void SentenceDrill::showSentence() {
    page_.clearAll();
    const WorkingTable& table = host_.table();
    if (!table.isEmpty()) page_.showSentence(table.text("JuZi"), table.text("JuYi"));
    showDone();
    page_.answerBox->edit->setFocus();
    enableSpeak();
    // Outside Translation the sentence is spoken shortly after it shows.
    if (page_.subMode() != SentencePracticePage::Translation) host_.speakSoon();
}

void SentenceDrill::showAfterLoad() {
    page_.setTotal(host_.total());
    showSentence();
}

void SentenceDrill::showOnMove() {
    showSentence();
}

// The sentence comes first in the answers, then the alternatives stored for this sentence and
// translation; closestAnswer picks the one the typed text is compared with and that ending_
// reveals.
void SentenceDrill::judge() {
    // One verdict per sentence: Enter during the wait after it, or after the end, does nothing.
    if (ending_.busy()) return;
    const QString typed = page_.answerBox->typed();
    if (typed.isEmpty() || host_.table().isEmpty()) return;
    const QString sentence = host_.table().text("JuZi");
    const QStringList answers =
        QStringList{sentence} + alternatives_.value({sentence, host_.table().text("JuYi")});
    const bool lenient = page_.answerBox->lenient();
    const QString answer = AnswerCheck::closestAnswer(typed, answers, lenient);
    feedReview(host_, review::Source::SentenceInput, AnswerCheck::isRight(typed, answer, lenient));
    const bool translating = page_.subMode() == SentencePracticePage::Translation;
    ending_.judgeTyped(
        *page_.answerBox, answer, QStringLiteral("System"),
        [this, translating](bool last) {
            // Runs when ending_ reveals the sentence; on the last sentence done shows the full
            // total, and in Translation speaking becomes possible and starts after the 700 ms
            // delay.
            page_.reveal();
            if (last) page_.setDone(host_.total());
            if (translating) {
                page_.speak->setEnabled(true);
                revealTimer_.start();
            }
        },
        QStringLiteral("在听写记忆中已经学习完，点击“确定”选择新的课程进行学习，"
                       "点击“取消”则重新开始逐词记忆学习。"));
}

// The delay has passed, so the sentence is spoken at once rather than through speakSoon.
void SentenceDrill::Reveal_TimerTimer() {
    revealTimer_.stop();
    host_.speakNow();
}

// The enabled check also covers calls that do not come from a click, so Translation mode cannot
// speak before the answer.
void SentenceDrill::sSpeedButton12Click() {
    if (!page_.speak->isEnabled()) return;
    host_.speakSoon();
    page_.answerBox->edit->setFocus();
}
