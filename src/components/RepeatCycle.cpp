/*
 * Runs the repeat cycle on three single-shot timers, each named so the owner can find it. start()
 * reads the counts and arms t1 after 1 ms. t1 speaks the Spanish clip (voice 0) and t2 the Chinese
 * clip (voice 1). After each clip, playbackDone() lowers the count and arms the next timer with
 * the pause. t3 moves on a row, reloads the counts and arms t1 again. Every timer handler returns
 * at once when the auto-play flag is off, so clearing that flag stops the cycle at its next step.
 */
#include "components/RepeatCycle.h"

#include "components/ShellState.h"
#include "core/Settings.h"

#include <algorithm>

RepeatCycle::RepeatCycle(QObject* owner, Settings& settings, ShellState& state, QString section,
                         Counts defaults, Hooks hooks)
    : QObject(owner),
      settings_(settings),
      state_(state),
      section_(std::move(section)),
      defaults_(defaults),
      hooks_(std::move(hooks)),
      t1_(owner),
      t2_(owner),
      t3_(owner) {
    const char* names[] = {"AutoSpeakTimer01", "AutoSpeakTimer02", "AutoSpeakTimer03"};
    QTimer* timers[] = {&t1_, &t2_, &t3_};
    for (int i = 0; i < 3; ++i) {
        timers[i]->setObjectName(QLatin1String(names[i]));
        timers[i]->setSingleShot(true);
        timers[i]->setInterval(1);
    }
    connect(&t1_, &QTimer::timeout, this, &RepeatCycle::AutoSpeakTimer01Timer);
    connect(&t2_, &QTimer::timeout, this, &RepeatCycle::AutoSpeakTimer02Timer);
    connect(&t3_, &QTimer::timeout, this, &RepeatCycle::AutoSpeakTimer03Timer);
}

// A count below 1 would never reach the last repeat and play forever: it counts as 1.
int RepeatCycle::readCount(const char* key, int defaultValue) const {
    return std::max(1, settings_.readInteger(section_, QLatin1String(key), defaultValue));
}

void RepeatCycle::start() {
    spanishLeft_ = readCount("VqSpeakCiShu", defaults_.spanish);
    chineseLeft_ = readCount("ChiSpeakCiShu", defaults_.chinese);
    state_.setAutoPlay(true);
    // Stops a pause left over from an earlier cycle, so it cannot fire alongside the new first
    // clip.
    t2_.stop();
    t3_.stop();
    t1_.setInterval(1);
    t1_.start();
}

void RepeatCycle::stop() {
    for (QTimer* t : {&t1_, &t2_, &t3_}) t->stop();
}

void RepeatCycle::speak(int voice) {
    voice_ = voice;
    // With no speak hook, or a hook that returns false, the step goes straight to playbackDone,
    // which arms the next timer after the pause.
    if (hooks_.speak && hooks_.speak(voice)) return;
    playbackDone();  // nothing to hear: the item counts as played
}

void RepeatCycle::AutoSpeakTimer01Timer() {
    t1_.stop();
    if (!state_.autoPlay()) return;
    speak(0);
}

void RepeatCycle::AutoSpeakTimer02Timer() {
    t2_.stop();
    if (!state_.autoPlay()) return;
    speak(1);
}

void RepeatCycle::AutoSpeakTimer03Timer() {
    t3_.stop();
    if (!state_.autoPlay()) return;
    if (hooks_.isLastRow && hooks_.isLastRow()) {
        // Without LoopSpeak the last row ends the cycle through the frame's stop hook, and nothing
        // is re-armed.
        if (!settings_.readBool(section_, "LoopSpeak", false)) {
            if (hooks_.stop) hooks_.stop();
            return;
        }
        if (hooks_.firstRow) hooks_.firstRow();
    } else if (hooks_.nextRow) {
        hooks_.nextRow();
    }
    // Each row starts from full counts again.
    spanishLeft_ = readCount("VqSpeakCiShu", defaults_.spanish);
    chineseLeft_ = readCount("ChiSpeakCiShu", defaults_.chinese);
    t1_.setInterval(1);
    t1_.start();
}

void RepeatCycle::playbackDone() {
    if (!state_.autoPlay()) return;
    const int pause = settings_.readInteger(section_, "JGTime", defaults_.pause);
    // On a page whose readingPage hook returns false, no timer is armed and the cycle waits.
    if (hooks_.readingPage && !hooks_.readingPage()) return;
    QTimer* next = nullptr;
    if (voice_ == 0) {
        if (spanishLeft_ <= 1) {
            // Example with Spanish 2, Chinese 1 and SpeakChinese on: the first Spanish clip drops
            // the count from 2 to 1 and re-arms t1; the second arms t2; the Chinese clip, with
            // count 1, arms t3.
            next = settings_.readBool(section_, "SpeakChinese", true) ? &t2_ : &t3_;
        } else {
            --spanishLeft_;
            next = &t1_;
        }
    } else if (voice_ == 1) {
        if (chineseLeft_ <= 1) {
            next = &t3_;
        } else {
            --chineseLeft_;
            next = &t2_;
        }
    }
    // voice_ is still -1 when no clip has been spoken yet, so no timer is armed.
    if (!next) return;
    // A negative pause counts as 0; JGTime 2 gives 2000 ms.
    next->setInterval(std::max(0, pause) * 1000);
    next->start();
}
