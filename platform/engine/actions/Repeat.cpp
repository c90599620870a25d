/*
 * Turns one overall progress value into successive runs of an inner action. update() converts
 * progress to seconds, ends the runs that time has passed, then gives the current run its own
 * progress. done_ ties the methods together: startWithTarget() resets it, update() advances it,
 * and stop() uses it to tell whether a run is still open.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        ENG_LOGW("actions", "Repeat: null action");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : inner_(action), times_(times) {
    initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    if (!back) {
        ENG_LOGW("actions", "Repeat: the action has no reverse");
        return nullptr;
    }
    return create(back, times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    if (times_ > 0)
        inner_->startWithTarget(target);
}

void Repeat::stop() {
    // Once the last run has ended, update() has already stopped the inner action. With a count of
    // 0 it was never started.
    if (done_ < times_)
        inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double each = inner_->getDuration();
    // At full progress the exact duration is used, so rounding in the product cannot leave a run
    // unfinished.
    const double now = t >= 1.f ? getDuration() : std::max(0.0, static_cast<double>(t) * getDuration());
    while (done_ < times_) {
        const double end = each * (done_ + 1);
        // With 3 runs of 2 s and t = 0.75, now is 4.5: two runs end, and the third gets (4.5 - 4)
        // / 2 = 0.25. An inner duration of 0 fails this test, so it never reaches the division.
        if (t < 1.f && now + TOLERANCE < end) {
            inner_->update(static_cast<float>(std::max(0.0, now - (end - each)) / each));
            return;
        }
        inner_->update(1.f);
        inner_->stop();
        ++done_;
        // An inner action that stopped this repeat (a call of its stop()) is not restarted.
        if (!getTarget())
            return;
        if (done_ < times_)
            inner_->startWithTarget(getTarget());
    }
}

}  // namespace eng
