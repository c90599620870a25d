#pragma once

#include <vector>

#include "engine/base/Ref.h"

class b2Body;
class b2Joint;
class b2World;

namespace eng {
class Node;
class PhysicsSprite;
}  // namespace eng

namespace classic {

class Ball;
class BoardProtocol;

// A rope tying two classic balls: a static anchor body at each ball (its "tie_texture.png" sprite
// follows the ball's id on the board until the ball falls), and 2 x S dynamic segments
// ("rope_texture.png"), S = the cells between the balls rounded up to even, hanging straight down
// from anchor A and joined by revolute joints with motors of no torque from anchor A through every
// segment to anchor B. Nothing of a rope collides with anything (mask 0). Releasing an end makes
// its anchor dynamic.
//
// Owned by the rope manager. The world, the board and the sprite parents are borrowed; the world
// outlives the rope. The rope retains its sprites; bodies are in the anchors node's space (points
// over SharedConstants::GetPTRatio). Game thread only.
class BallRope {
public:
    BallRope(b2World* world, Ball* a, Ball* b, eng::Node* segmentsNode, eng::Node* anchorsNode,
             BoardProtocol* board);
    // Unbinds the sprites, takes the segments off their parent, destroys the joints and the bodies
    // (through DeferredBodyDestroyer) and clears the anchors.
    ~BallRope();
    BallRope(const BallRope&) = delete;
    BallRope& operator=(const BallRope&) = delete;

    // Releases the anchor on `ball` (by id; A when it is A's, else B's); nothing when that end is
    // already released or gone.
    void BallShouldFall(Ball* ball);
    // Releases both anchors: released ends 2.
    void DestroyRope();

    int GetHalfSegmentCount() const { return halfSegments_; }
    int GetReleasedEnds() const { return releasedEnds_; }
    const std::vector<b2Joint*>& GetJoints() const { return joints_; }
    const std::vector<eng::RefPtr<eng::PhysicsSprite>>& GetSegments() const { return segments_; }
    eng::PhysicsSprite* GetAnchorA() const { return anchorA_.get(); }
    eng::PhysicsSprite* GetAnchorB() const { return anchorB_.get(); }

private:
    void release(eng::PhysicsSprite* anchor, int id);

    int halfSegments_ = 0;
    int idA_ = 0;
    int idB_ = 0;
    int releasedEnds_ = 0;
    BoardProtocol* board_;
    b2World* world_;
    std::vector<b2Joint*> joints_;
    std::vector<eng::RefPtr<eng::PhysicsSprite>> segments_;
    eng::RefPtr<eng::PhysicsSprite> anchorA_;
    eng::RefPtr<eng::PhysicsSprite> anchorB_;
};

}  // namespace classic
