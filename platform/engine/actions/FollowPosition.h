#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace eng {

// Copies the leader's position (in the leader's parent's space, used as is in the target's) to
// the target at every step, the first included, until stopped; never done by itself.
//
// The leader is retained from creation until the action is stopped or destroyed, so a leader
// that is removed or loses its other owners stays alive and the target keeps its last position.
// A leader that is also the target (or one of its ancestors) stays alive until the action is
// stopped. The copy is made at the target's action step: when the leader moves by an action of
// its own that steps later in the pass, the target shows where the leader was a frame ago.
class FollowPosition : public Action {
public:
    // Autoreleased; null (logged) for a null leader.
    static FollowPosition* create(Node* leader);
    FollowPosition* clone() const override;
    Node* getLeader() const { return leader_.get(); }
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

private:
    explicit FollowPosition(Node* leader);

    RefPtr<Node> leader_;
};

}  // namespace eng
