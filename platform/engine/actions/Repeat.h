#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace eng {

// Runs its inner action a number of times on its target; its duration is the inner one's times
// the count. The inner action restarts (reads its start values again) in the step its previous
// run ends, with the time left over, so no frame is lost. A count of 0 does nothing. Retains the
// inner action.
class Repeat : public ActionInterval {
public:
    // Autoreleased; null (logged) for a null action.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    // The reversed inner action, as many times; null (logged) when it has no reverse.
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Repeat(FiniteTimeAction* action, unsigned times);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned done_ = 0;  // runs of the inner action that have ended
};

}  // namespace eng
