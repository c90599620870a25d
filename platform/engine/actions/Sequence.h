#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionChildren.h"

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
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    Sequence* clone() const override;
    // The reversed children in reverse order; null (logged) when a child has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    // Each child with the time, in seconds from the start, at which it ends.
    using Children = ActionChildren<double>;

    static Sequence* create(FiniteTimeAction* const* actions, size_t count);
    explicit Sequence(Children children);

    Children children_;
    size_t current_ = 0;  // the running child; children_.size() once all have ended
};

}  // namespace eng
