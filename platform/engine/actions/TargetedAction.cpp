/*
 * Redirects an inner action to a fixed node while keeping the runner's timing. Both share one
 * duration, so update() hands progress on unchanged. Copies and reverses keep the same node but
 * get an inner action of their own.
 */
#include "engine/actions/TargetedAction.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    if (!target || !action) {
        ENG_LOGW("actions", "TargetedAction: null %s", target ? "action" : "target");
        return nullptr;
    }
    return autoreleased(new TargetedAction(target, action));
}

TargetedAction::TargetedAction(Node* target, FiniteTimeAction* action) : forced_(target), inner_(action) {
    initWithDuration(action->getDuration());
}

TargetedAction* TargetedAction::clone() const {
    return create(forced_.get(), inner_->clone());
}

TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    if (!back) {
        ENG_LOGW("actions", "TargetedAction: the action has no reverse");
        return nullptr;
    }
    return create(forced_.get(), back);
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The base class records the runner as the target, while the inner action sees only the forced
    // node. Passing `target` here would animate the runner instead.
    inner_->startWithTarget(forced_.get());
}

void TargetedAction::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void TargetedAction::update(float t) {
    inner_->update(t);
}

}  // namespace eng
