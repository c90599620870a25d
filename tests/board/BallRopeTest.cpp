/*
 * Checks the rope strung between two bubbles: a chain of segment bodies joined to a tie body at
 * each end. The fixture supplies one physics world, a board whose bubbles have bodies in that
 * world, and separate nodes for the tie and segment sprites. The tests build a rope, step the
 * world so that gravity settles it, then measure joints and body positions. They also loosen one
 * end, and check that a manager takes its ropes with it when it is destroyed.
 */
#include <box2d/box2d.h>

#include <memory>

#include "board/Ball.h"
#include "board/BallFixture.h"
#include "board/BallRope.h"
#include "board/DeferredBodyDestroyer.h"
#include "engine/physics/PhysicsSprite.h"
#include "engine/scene/Node.h"
#include "rules/BallRopeManager.h"

using puzzle::Ball;
using puzzle::BallRope;
using puzzle::DeferredBodyDestroyer;

namespace {

// The board keeps the world's address, so world is declared first: it is built before the board
// and destroyed after it. Both are members and outlive TearDown, so the board releases its bubbles
// later, with the world still there.
class BallRopeTest : public BallFixture {
protected:
    BallRopeTest() : world(b2Vec2(0.f, -10.f)), board(&world) {}

    void SetUp() override {
        BallFixture::SetUp();
        ties.reset(eng::Node::create());
        segments.reset(eng::Node::create());
    }
    void TearDown() override {
        // Pending bodies are kept per world, so this world's entry is dropped before the world
        // itself goes.
        DeferredBodyDestroyer::Forget(&world);
        BallFixture::TearDown();
    }

    void stepWorld(int steps) {
        // Each step is 6/60 = 0.1 s, with 8 velocity iterations and 1 position iteration. The 600
        // steps used below are 60 s of simulated time, for the chain to settle.
        for (int i = 0; i < steps; ++i) world.Step(1.f / 60.f * 6.f, 8, 1);
    }

    // Distance in metres between where each joint holds its two bodies.
    float worstJointGap() {
        // Box2D's solver is iterative and leaves small gaps under load, so callers allow a tenth
        // of a segment length instead of expecting zero.
        float worst = 0.f;
        for (b2Joint* joint = world.GetJointList(); joint; joint = joint->GetNext()) {
            worst = std::max(worst, (joint->GetAnchorA() - joint->GetAnchorB()).Length());
        }
        return worst;
    }

    b2World world;
    TestBoard board;
    eng::RefPtr<eng::Node> ties;
    eng::RefPtr<eng::Node> segments;
};

TEST_F(BallRopeTest, BuildsTiesAndAChainJoinedAtBothEnds) {
    Ball* a = board.createBallAt(0, 0, false);
    Ball* b = board.createBallAt(0, 3, false);
    BallRope rope(&world, a, b, segments.get(), ties.get(), &board);

    // 3 cells apart, rounded up to 4: 8 segments, 9 joints from tie A to tie B.
    EXPECT_EQ(rope.GetSegments().size(), 8u);
    EXPECT_EQ(world.GetJointCount(), 9);
    EXPECT_EQ(ties->getChildrenCount(), 2u);
    EXPECT_EQ(segments->getChildrenCount(), 8u);
    EXPECT_EQ(rope.GetState(), 0);
    EXPECT_EQ(board.GetFollowers(a->GetUID()).size(), 1u);
    // Each bubble's followers are found by its UID, and the entry for b is the sprite of tie B.
    EXPECT_EQ(board.GetFollowers(b->GetUID()).front().follower, rope.GetTieSpriteB());
    EXPECT_EQ(rope.GetTieBodyA()->GetType(), b2_staticBody);
    // Bodies are in metres and the board in points, 20 to the metre.
    EXPECT_FLOAT_EQ(rope.GetTieBodyB()->GetPosition().x, board.GetBallPosAt(0, 3).x / 20.f);
    const b2Fixture* tie = rope.GetTieBodyA()->GetFixtureList();
    EXPECT_FLOAT_EQ(tie->GetFriction(), 200.f);
    EXPECT_FLOAT_EQ(tie->GetShape()->m_radius, rope.GetSegmentLength());

    bool joinedToB = false;
    for (b2Joint* joint = world.GetJointList(); joint; joint = joint->GetNext()) {
        // The joint list does not say which side a tie is on, so both bodies are compared.
        joinedToB |= joint->GetBodyA() == rope.GetTieBodyB() || joint->GetBodyB() == rope.GetTieBodyB();
    }
    EXPECT_TRUE(joinedToB);
}

// After the world has run, the chain hangs between the two ties: every joint holds, the far end
// was pulled over to tie B, and the slack sags below tie A.
TEST_F(BallRopeTest, HangsFromBothEndsAfterSteps) {
    Ball* a = board.createBallAt(0, 0, false);
    Ball* b = board.createBallAt(2, 1, false);
    BallRope rope(&world, a, b, segments.get(), ties.get(), &board);
    const float r = rope.GetSegmentLength();
    stepWorld(600);

    EXPECT_LT(worstJointGap(), 0.1f * r);
    const b2Body* last = rope.GetSegments().back();
    // The chain runs from A to B with each segment's local +y end towards A. The last segment's
    // free end is thus at (0, -r/2), and the first one's at (0, r/2).
    EXPECT_LT((last->GetWorldPoint(b2Vec2(0.f, -r / 2.f)) - rope.GetTieBodyB()->GetPosition()).Length(),
              0.1f * r);
    const b2Body* first = rope.GetSegments().front();
    EXPECT_LT((first->GetWorldPoint(b2Vec2(0.f, r / 2.f)) - rope.GetTieBodyA()->GetPosition()).Length(),
              0.1f * r);
    const b2Body* middle = rope.GetSegments()[rope.GetSegments().size() / 2];
    EXPECT_LT(middle->GetPosition().y, rope.GetTieBodyA()->GetPosition().y);
}

// One end loose: its tie falls and hangs from the other end by the chain.
TEST_F(BallRopeTest, ALooseEndHangsFromTheOther) {
    Ball* a = board.createBallAt(0, 0, false);
    Ball* b = board.createBallAt(0, 2, false);
    BallRope rope(&world, a, b, segments.get(), ties.get(), &board);
    rope.BallShouldFall(a);
    // A second call for the same bubble must change nothing: the state stays 1, one end loose, and
    // does not move on to 2.
    rope.BallShouldFall(a);
    EXPECT_EQ(rope.GetState(), 1);
    EXPECT_EQ(rope.GetTieBodyA()->GetType(), b2_dynamicBody);
    EXPECT_TRUE(board.GetFollowers(a->GetUID()).empty());
    EXPECT_EQ(board.GetFollowers(b->GetUID()).size(), 1u);

    stepWorld(600);
    const b2Vec2 tieA = rope.GetTieBodyA()->GetPosition();
    const b2Vec2 tieB = rope.GetTieBodyB()->GetPosition();
    EXPECT_LT(tieA.y, tieB.y);
    // A hanging chain can reach no further than its segments laid end to end; the extra 5% covers
    // stretch in the joints.
    const float chain = rope.GetSegmentLength() * static_cast<float>(rope.GetSegments().size());
    EXPECT_LT((tieA - tieB).Length(), chain * 1.05f);
    EXPECT_LT(worstJointGap(), 0.1f * rope.GetSegmentLength());

    // The tie bodies outlive DestroyRope, which sets tie B loose as well.
    rope.DestroyRope();
    EXPECT_EQ(rope.GetState(), 2);
    EXPECT_EQ(rope.GetTieBodyB()->GetType(), b2_dynamicBody);
}

TEST_F(BallRopeTest, ManagerOwnsAndListsItsRopes) {
    Ball* a = board.createBallAt(1, 1, false);
    Ball* b = board.createBallAt(2, 1, false);
    {
        // The inner scope ends the manager's life before the final counts, which must fall back to
        // the two bubbles' bodies with no flush of deferred bodies.
        puzzle::BallRopeManager ropes(&world, segments.get(), ties.get());
        BallRope* rope = ropes.addRope(a, b);
        ASSERT_NE(rope, nullptr);
        EXPECT_EQ(ropes.GetRopesOf(a->GetUID()), std::vector<BallRope*>{rope});
        EXPECT_EQ(ropes.GetRopesOf(b->GetUID()), std::vector<BallRope*>{rope});
        EXPECT_TRUE(ropes.GetRopesOf(-5).empty());
        // A rope needs two different bubbles; tying one to itself adds nothing and returns null,
        // as the body count on the next line confirms.
        EXPECT_EQ(ropes.addRope(a, a), nullptr);
        EXPECT_EQ(world.GetBodyCount(), 2 + 2 + 4);  // the bubbles, the ties, four segments
    }
    EXPECT_EQ(world.GetBodyCount(), 2);
    EXPECT_EQ(world.GetJointCount(), 0);
    EXPECT_EQ(segments->getChildrenCount(), 0u);
}

}  // namespace
