#pragma once

#include <vector>

#include "engine/base/Ref.h"

class b2Body;
class b2World;

namespace eng {
class Node;
class PhysicsSprite;
}  // namespace eng

namespace puzzle {

class Ball;
class BoardProtocol;

// A rope tying two bubbles together in the level's Box2D world: a static tie body at each bubble
// (its "tie_texture.png" sprite follows the bubble on the board), and a chain of 2n dynamic
// segments ("rope_texture.png"), n = the cells between the bubbles rounded up to even, joined by
// revolute joints from tie A through every segment to tie B, so that the rope hangs from both ends.
// Loosening an end makes its tie dynamic; the state counts the loose ends (0, 1 or 2).
//
// Owned by the rope manager. The world, the board and the sprite parents are borrowed; the world
// must outlive the rope. Rope bodies live in the tie parent's space (points over the shared PTM
// ratio); the segment parent is expected to share that space. A tie body's user data is the
// bubble hanging on it (none at first), set by the rope rules. Game thread only.
class BallRope {
public:
    BallRope(b2World* world, Ball* a, Ball* b, eng::Node* segmentParent, eng::Node* tieParent,
             BoardProtocol* board);
    // Destroys the bodies (and with them the joints) and unbinds the sprites; the segment sprites
    // leave their parent, the tie sprites stay for whoever shows them going.
    ~BallRope();
    BallRope(const BallRope&) = delete;
    BallRope& operator=(const BallRope&) = delete;

    // The end of `ball`'s uid stops following the bubble and its tie becomes dynamic. An end
    // already loose, or a bubble of neither end, changes nothing.
    void BallShouldFall(const Ball* ball);
    // Both ends loose: state 2.
    void DestroyRope();

    int GetState() const { return state_; }
    int GetUIDA() const { return ends_[0].uid; }
    int GetUIDB() const { return ends_[1].uid; }
    b2Body* GetTieBodyA() const { return ends_[0].body; }
    b2Body* GetTieBodyB() const { return ends_[1].body; }
    eng::PhysicsSprite* GetTieSpriteA() const { return ends_[0].sprite.get(); }
    eng::PhysicsSprite* GetTieSpriteB() const { return ends_[1].sprite.get(); }
    const std::vector<b2Body*>& GetSegments() const { return segments_; }
    // Points per metre of the rope's bodies, and the segment length in metres (a bubble radius).
    float GetPTMRatio() const { return ptm_; }
    float GetSegmentLength() const { return segmentLength_; }

private:
    struct End {
        int uid = 0;
        b2Body* body = nullptr;
        eng::RefPtr<eng::PhysicsSprite> sprite;
        bool loose = false;
    };

    void loosen(End& end);

    b2World* world_;
    BoardProtocol* board_;
    int state_ = 0;
    float ptm_ = 1.f;
    float segmentLength_ = 0.f;
    End ends_[2];
    std::vector<b2Body*> segments_;
    std::vector<eng::RefPtr<eng::PhysicsSprite>> segmentSprites_;
};

}  // namespace puzzle
