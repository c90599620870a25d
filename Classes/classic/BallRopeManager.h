#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

class b2World;

namespace eng {
class Node;
}

namespace classic {

class Ball;
class BallRope;
class BaseRezedosMode;

// All ropes of a classic board, found by ball id (each rope is listed under both ids; a freed
// rope leaves null entries that callers skip). A freed rope is deleted 30 s later by a timer on
// the anchors node, outside any action of the rope's own sprites; a rope freed twice is deleted
// once. The owner sets the mode (whose host is the board of new ropes) before addRope or FreeRope.
//
// Owns the ropes; the world and the nodes are borrowed and outlive the manager (its destruction
// cancels the pending deletes, then deletes every rope). Game thread only.
class BallRopeManager {
public:
    static constexpr float kFreeDelay = 30.f;

    BallRopeManager(b2World* world, eng::Node* segmentsNode, eng::Node* anchorsNode);
    ~BallRopeManager();
    BallRopeManager(const BallRopeManager&) = delete;
    BallRopeManager& operator=(const BallRopeManager&) = delete;

    void SetMode(BaseRezedosMode* mode) { mode_ = mode; }
    BaseRezedosMode* GetMode() const { return mode_; }

    BallRope* addRope(Ball* a, Ball* b);
    // A tied ball leaves the board: its ropes are released and freed. Null does nothing.
    void BallRemoved(Ball* ball);
    // A tied ball falls: its first rope lets go of it and is returned; its other ropes are freed.
    BallRope* BallShouldFall(Ball* ball);
    // Nothing for a rope that is not listed or already freed.
    void FreeRope(BallRope* rope);
    // The entries under the ball's id (nulls included), or an empty list.
    const std::vector<BallRope*>& GetRopesForBall(const Ball* ball) const;

    const std::vector<std::unique_ptr<BallRope>>& GetRopes() const { return ropes_; }
    size_t PendingDeletes() const { return freed_.size(); }

private:
    void deleteRope(BallRope* rope);

    BaseRezedosMode* mode_ = nullptr;
    std::vector<std::unique_ptr<BallRope>> ropes_;
    std::map<int, std::vector<BallRope*>> ropesByBall_;
    b2World* world_;
    eng::Node* segmentsNode_;
    eng::Node* anchorsNode_;
    std::set<BallRope*> freed_;  // waiting for their delete
};

}  // namespace classic
