#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace eng {

// Runs its children one after another on its target; its duration is the sum of theirs. Time
// left over when a child ends goes to the next one in the same step, and every instant child
// reached in a step runs in that step, so no frame is lost between children. A child starts (reads
// its start values) when it is reached. Retains its children.
class Sequence : public ActionInterval {
public:
    // Autoreleased; null entries are skipped; null (logged) when no child is left.
    // Sequence::create({MoveBy::create(...), CallFunc::create(...)}).
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    // The reversed children in reverse order; null (logged) when a child has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> children);

    std::vector<RefPtr<FiniteTimeAction>> children_;
    std::vector<double> ends_;  // seconds from the start at which each child ends
    size_t current_ = 0;        // the running child; children_.size() once all have ended
};

}  // namespace eng
