#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

class b2World;

namespace eng {
class Node;
class PhysicsSprite;
}  // namespace eng

namespace puzzle {

class Ball;
class BallRope;
class BaseRezedosMode;

// The ropes of a level: creates them while the level is built, lists each under both of its
// bubbles' uids, and decides what a rope does when one of its bubbles pops or loses its hold: a
// bubble whose rope is still tied to the board hangs from the rope (a falling copy follows the
// tie), and a rope loose at both ends is freed: whatever hangs on it falls with it, and 30 s later
// the rope is deleted and its two tie sprites go.
//
// Owned by the level scene; it owns its ropes (their bodies and joints go with it, so it must go
// before the world); its destruction stops the pending deletes first. The world, the two sprite
// parents and the mode are borrowed. Game thread only.
class BallRopeManager {
public:
    // Seconds a freed rope's ties stay before the rope is deleted.
    static constexpr float kFreedRopeLife = 30.f;

    BallRopeManager(b2World* world, eng::Node* segmentParent, eng::Node* tieParent);
    ~BallRopeManager();

    // The mode through which hanging bubbles are rescued (dolls) or reported (avatars); set by the
    // level scene once the mode exists.
    void SetMode(BaseRezedosMode* mode) { mode_ = mode; }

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
    // The drop's step for board bubble `ball`, which lost its hold: when a rope holds it, the free
    // falling bubble `falling` takes its look and hangs on the rope's tie at `ball`'s end (cell
    // (INT_MAX, INT_MAX), on the board, the tie body's user data, following the tie sprite), and
    // true. False when no rope holds it (it falls; `falling` is untouched).
    bool HangFromRope(Ball* ball, Ball* falling);
    // A rope loose at both ends: the bubbles hanging on its ties fall with it, it leaves every
    // uid's list, and 30 s later it is deleted and both tie sprites go. A second call, or a rope
    // that is not this manager's, does nothing.
    void FreeRope(BallRope* rope);
    // The bubble hanging on this tie (the tie body's user data), if any, falls with the rope: an
    // avatar is reported, a doll rescued, and the bubble detached from the board.
    void FreeRopeRezedos(eng::PhysicsSprite* tie);
    // The ropes listed under a bubble's uid; the shared empty list when it has none.
    const std::vector<BallRope*>& GetRopesOf(int uid) const;
    size_t GetRopeCount() const { return ropes_.size(); }

    static const std::vector<BallRope*> empty_vec;

private:
    void deleteRope(BallRope* rope);

    b2World* world_;
    eng::Node* segmentParent_;
    eng::Node* tieParent_;
    BaseRezedosMode* mode_ = nullptr;
    std::vector<std::unique_ptr<BallRope>> ropes_;
    std::map<int, std::vector<BallRope*>> ropesByUid_;
    std::set<BallRope*> freed_;  // freed, waiting for their delete
};

}  // namespace puzzle
