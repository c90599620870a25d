#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionChildren.h"

namespace eng {

// Runs its children together on its target, all started when it starts; it lasts as long as the
// longest child, and each child ends on its own time. Retains its children.
class Spawn : public ActionInterval {
public:
    // Autoreleased; null entries are skipped; null (logged) when no child is left.
    // Spawn::create({MoveBy::create(...), FadeOut::create(...)}).
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    Spawn* clone() const override;
    // The reversed children, each delayed so that it ends when the spawn ends (a mirror in time);
    // null (logged) when a child has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    // Each child with whether it has ended.
    using Children = ActionChildren<bool>;

    static Spawn* create(FiniteTimeAction* const* actions, size_t count);
    explicit Spawn(Children children);

    Children children_;
};

}  // namespace eng
