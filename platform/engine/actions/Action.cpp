/*
 * Takes action memory from ActionPool and gives the base action kinds their timing: starting
 * records the node, an instant finishes on its single step, and an interval turns summed dt into
 * the progress it passes to the virtual update().
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/actions/ActionPool.h"

namespace eng {

void* Action::operator new(std::size_t bytes) {
    return ActionPool::allocate(bytes);
}

void Action::operator delete(void* block, std::size_t bytes) noexcept {
    ActionPool::release(block, bytes);
}

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float /*dt*/) {
    done_ = true;
    update(1.f);
}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.f, duration);
    elapsed_ = 0.0;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
    firstTick_ = true;
}

bool ActionInterval::isDone() const {
    // A duration of 0 meets the time test before any step, so firstTick_ holds the action open
    // until its single update(1) has run.
    return !firstTick_ && elapsed_ + TOLERANCE >= duration_;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
    } else {
        elapsed_ += dt;
    }
    float t = 1.f;
    if (duration_ > 0.f) {
        t = elapsed_ + TOLERANCE >= duration_ ? 1.f : static_cast<float>(elapsed_ / duration_);
    }
    update(std::clamp(t, 0.f, 1.f));
}

}  // namespace eng
