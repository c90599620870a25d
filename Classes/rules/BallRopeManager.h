#pragma once

#include <map>
#include <memory>
#include <vector>

class b2World;

namespace eng {
class Node;
}

namespace puzzle {

class Ball;
class BallRope;

// The ropes of a level: creates them while the level is built, lists each under both of its
// bubbles' uids, and loosens a rope's end when its bubble pops or loses its hold, so that the drop
// knows whether the bubble hangs. Hanging a falling copy on the rope and taking freed ropes away
// are the rope rules' part.
//
// Owned by the level scene; it owns its ropes (their bodies and joints go with it, so it must go
// before the world). The world and the two sprite parents are borrowed. Game thread only.
class BallRopeManager {
public:
    BallRopeManager(b2World* world, eng::Node* segmentParent, eng::Node* tieParent);
    ~BallRopeManager();

    // Ties `a` to `b` with a new rope on their board (the board `a` is attached to). Null bubbles,
    // or the same bubble twice, are refused (logged).
    BallRope* addRope(Ball* a, Ball* b);
    // A bubble popped or left the board: each of its ropes loosens that end; a rope loose at both
    // ends is freed.
    void BallRemoved(const Ball* ball);
    // A bubble lost its hold: each of its ropes loosens its end; answers a rope whose other end is
    // still tied (the bubble hangs from it), or null when it falls. A rope loose at both ends is
    // freed.
    BallRope* BallShouldFall(const Ball* ball);
    // Forgets a rope under every uid; its bodies go with the manager. Nothing for a rope that is
    // not this manager's.
    void FreeRope(BallRope* rope);
    // The ropes listed under a bubble's uid; the shared empty list when it has none.
    const std::vector<BallRope*>& GetRopesOf(int uid) const;
    size_t GetRopeCount() const { return ropes_.size(); }

    static const std::vector<BallRope*> empty_vec;

private:
    b2World* world_;
    eng::Node* segmentParent_;
    eng::Node* tieParent_;
    std::vector<std::unique_ptr<BallRope>> ropes_;
    std::map<int, std::vector<BallRope*>> ropesByUid_;
};

}  // namespace puzzle
