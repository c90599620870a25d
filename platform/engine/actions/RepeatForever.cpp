/*
 * Drives an inner action in an endless loop by keeping its own clock instead of a total duration.
 * step() advances elapsed_, calls endRun() for each run that has been completed, and passes the
 * remainder to the inner action as progress. startWithTarget() must come first, since it resets
 * the clock and opens the first run.
 */
#include "engine/actions/RepeatForever.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        ENG_LOGW("actions", "RepeatForever: null action");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    if (!back) {
        ENG_LOGW("actions", "RepeatForever: the action has no reverse");
        return nullptr;
    }
    return create(back);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    firstStep_ = true;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

bool RepeatForever::endRun() {
    // Full progress comes before the stop, so each run reaches its end state before the next one
    // reads its start values.
    inner_->update(1.f);
    inner_->stop();
    // An inner action that stopped this action (a call of its stop()) is not restarted.
    if (!getTarget())
        return false;
    inner_->startWithTarget(getTarget());
    return true;
}

void RepeatForever::step(float dt) {
    // Like any action, the first step is at elapsed 0.
    if (firstStep_) {
        firstStep_ = false;
    } else {
        elapsed_ += dt;
    }
    const double each = inner_->getDuration();
    // Without a length there is no progress to compute: the loop below would never finish and the
    // division would be by 0.
    if (each <= 0.0) {
        endRun();
        return;
    }
    while (elapsed_ + ActionInterval::TOLERANCE >= each) {
        if (!endRun())
            return;
        // Subtracting keeps the excess: with runs of 0.5 s and elapsed_ at 1.1, two runs end and
        // the third gets 0.1 / 0.5 = 0.2.
        elapsed_ -= each;
    }
    // The tolerance can end a run slightly early and leave elapsed_ just below 0, hence the clamp.
    inner_->update(static_cast<float>(std::max(0.0, elapsed_) / each));
}

}  // namespace eng
