#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace eng {

// Runs an action on a given node instead of the one running it: the inner action starts on that
// node and advances with the runner's steps (the runner's running and paused state count, not
// the other node's). Retains the node and the inner action for its own lifetime; the action
// manager lets go of an action once it ends or is stopped.
class TargetedAction : public ActionInterval {
public:
    // Autoreleased; null (logged) when either is null.
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    TargetedAction* clone() const override;
    // The reversed inner action on the same node; null (logged) when it has no reverse.
    TargetedAction* reverse() const override;
    Node* getForcedTarget() const { return forced_.get(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    TargetedAction(Node* target, FiniteTimeAction* action);

    RefPtr<Node> forced_;
    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace eng
