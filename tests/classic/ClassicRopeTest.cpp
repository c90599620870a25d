#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "board/DeferredBodyDestroyer.h"
#include "board/TrackableSprite.h"
#include "classic/ArcadeRezedosMode.h"
#include "classic/Ball.h"
#include "classic/BallRope.h"
#include "classic/BallRopeManager.h"
#include "classic/ClassicBoardFixture.h"
#include "classic/ClassicTestBoard.h"
#include "engine/physics/PhysicsSprite.h"

namespace {

using classic::Ball;
using classic::BallRope;

class ClassicRopeTest : public ClassicBoardFixture {
protected:
    classic::BallRopeManager& ropes() {
        ClassicTestBoard& b = board();
        if (!b.World()) {
            b.EnableWorld();
            b.BuildBoard({"1 1 1 1 1 1 1 1 1 1 1", "", "2 2 2 2 2 2 2 2"});
            b.CreateMode(10);
        }
        return *b.GetRopeManager();
    }
};

// Cells three apart give a half count of 4 (rounded up to even) and 8 segments; one cell gives
// none and a single joint. Nothing of a rope collides; its joints are motors of no torque.
TEST_F(ClassicRopeTest, ChainFollowsTheDistanceBetweenTheBalls) {
    classic::BallRopeManager& manager = ropes();
    BallRope* rope = manager.addRope(board().BallAt(2, 3), board().BallAt(2, 6));
    EXPECT_EQ(rope->GetHalfSegmentCount(), 4);
    ASSERT_EQ(rope->GetSegments().size(), 8u);
    EXPECT_EQ(rope->GetJoints().size(), 9u);
    for (const b2Joint* joint : rope->GetJoints()) {
        const auto* revolute = static_cast<const b2RevoluteJoint*>(joint);
        EXPECT_TRUE(revolute->IsMotorEnabled());
        EXPECT_EQ(revolute->GetMaxMotorTorque(), 0.f);
    }
    const b2Body* segment = rope->GetSegments().front()->getB2Body();
    EXPECT_FLOAT_EQ(segment->GetGravityScale(), 0.007f);
    EXPECT_EQ(segment->GetFixtureList()->GetFilterData().maskBits, 0x0000);
    EXPECT_EQ(rope->GetAnchorA()->getB2Body()->GetFixtureList()->GetFilterData().maskBits, 0x0000);
    EXPECT_EQ(rope->GetAnchorA()->getB2Body()->GetType(), b2_staticBody);

    // A ball's own body: restitution 2 (the puzzle's bubbles take 0.5) and mask 0x0010.
    const b2Fixture* ball = board().BallAt(2, 3)->GetBody()->GetFixtureList();
    EXPECT_FLOAT_EQ(ball->GetRestitution(), 2.f);
    EXPECT_EQ(ball->GetFilterData().maskBits, 0x0010);

    BallRope* same = manager.addRope(board().BallAt(2, 1), board().BallAt(2, 1));
    EXPECT_EQ(same->GetHalfSegmentCount(), 0);
    EXPECT_TRUE(same->GetSegments().empty());
    EXPECT_EQ(same->GetJoints().size(), 1u);
    settle(0.5f);  // the world steps with the ropes in it
}

// A falling ball with two ropes keeps the first (its end released) and frees the second; a freed
// rope leaves nulls, a second free does nothing, and the delete comes 30 s later.
TEST_F(ClassicRopeTest, FallingBallKeepsItsFirstRopeAndFreesTheRest) {
    classic::BallRopeManager& manager = ropes();
    Ball* falling = board().BallAt(2, 4);
    BallRope* first = manager.addRope(falling, board().BallAt(2, 0));
    BallRope* second = manager.addRope(falling, board().BallAt(2, 7));
    EXPECT_EQ(manager.BallShouldFall(falling), first);
    EXPECT_EQ(first->GetReleasedEnds(), 1);
    EXPECT_EQ(first->GetAnchorA()->getB2Body()->GetType(), b2_dynamicBody);
    EXPECT_EQ(first->GetAnchorB()->getB2Body()->GetType(), b2_staticBody);
    EXPECT_EQ(second->GetReleasedEnds(), 2);
    const std::vector<BallRope*>& listed = manager.GetRopesForBall(falling);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], first);
    EXPECT_EQ(listed[1], nullptr);
    EXPECT_EQ(manager.GetRopesForBall(board().BallAt(2, 7)), (std::vector<BallRope*>{nullptr}));

    manager.FreeRope(second);
    EXPECT_EQ(manager.PendingDeletes(), 1u);
    settle(29.f);
    EXPECT_EQ(manager.GetRopes().size(), 2u);
    settle(1.5f);
    EXPECT_EQ(manager.GetRopes().size(), 1u);
    EXPECT_EQ(manager.PendingDeletes(), 0u);
    settle(0.5f);
    EXPECT_EQ(puzzle::DeferredBodyDestroyer::PendingCount(board().World()), 0u);
}

// A popped tied ball frees its ropes; the board goes while the deletes are pending.
TEST_F(ClassicRopeTest, TeardownWithDeletesPending) {
    classic::BallRopeManager& manager = ropes();
    Ball* tied = board().BallAt(0, 5);
    manager.addRope(tied, board().BallAt(2, 5));
    manager.addRope(tied, board().BallAt(0, 8));
    manager.BallRemoved(tied);
    EXPECT_EQ(manager.PendingDeletes(), 2u);
    settle(1.f);
}

}  // namespace
