#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace eng {

// Runs its inner action over and over on its target until stopped; never done by itself. The
// inner action restarts (reads its start values again) in the step its previous run ends, with
// the time left over, so no frame is lost; an inner action of duration 0 runs once a step.
// Retains the inner action.
class RepeatForever : public Action {
public:
    // Autoreleased; null (logged) for a null action.
    static RepeatForever* create(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    // Repeats the reversed inner action; null (logged) when it has no reverse.
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

private:
    explicit RepeatForever(FiniteTimeAction* action) : inner_(action) {}
    // Ends the inner action's current run and starts the next; false when the run stopped this
    // action.
    bool endRun();

    RefPtr<FiniteTimeAction> inner_;
    double elapsed_ = 0.0;  // seconds into the inner action's current run
    bool firstStep_ = true;
};

}  // namespace eng
