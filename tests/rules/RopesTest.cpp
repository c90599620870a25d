/*
 * Follows a rope between two bubbles as its ends come loose, one by one or together. A rope's
 * state is 0-based on neither end's colour but on what was reported through BallRemoved or found
 * by the drop: 1 with one end loose, 2 with both. A bubble that loses its hold leaves the grid as
 * a copy hanging from the rope's tie body, and a rope loose at both ends stays for 30 seconds
 * before it is deleted.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <climits>

#include "board/Ball.h"
#include "board/BallRope.h"
#include "board/TrackableSprite.h"
#include "engine/physics/PhysicsSprite.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/BallRopeManager.h"
#include "rules/support/TestBoardFixture.h"
#include "rules/support/TestLevelScene.h"

namespace {

using puzzle::Ball;
using puzzle::BallRope;

// Row 0: (0, 0) and (0, 4) hang from the top; (1, 3) hangs from (0, 4) only. The rope ties (0, 0)
// to (1, 3).
class RopesTest : public TestBoardFixture {
protected:
    void SetUp() override {
        TestBoardFixture::SetUp();
        scene().EnableWorld();
        scene().BuildBoard({"1 . . . 2", ". . . 3"}, 10, 3);
        scene().Level().targetColor = 6;
        mode_ = scene().CreateMode();
        rope_ = scene().AddRope(0, 0, 1, 3);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use
        // rope_ without checking it for null.
        ASSERT_NE(rope_, nullptr);
    }
    puzzle::BallRopeManager& ropes() { return *scene().GetRopeManager(); }
    Ball* at(int row, int col) { return scene().GetRezedoAtIndex(row, col); }
    // (0, 4) goes: (1, 3) loses its hold and the drop runs.
    void cutTheHold() {
        // The manager is told while the bubble is still intact; only then is the cell emptied, and
        // the drop must come last to find (1, 3) unsupported.
        ropes().BallRemoved(at(0, 4));
        at(0, 4)->setNone();
        mode_->RemoveAdditional(-1);
    }
    // End B is the one tied to (1, 3). Null means that the tie body is gone or carries no bubble.
    Ball* hanging() {
        b2Body* tie = rope_->GetTieBodyB();
        return tie ? reinterpret_cast<Ball*>(tie->GetUserData().pointer) : nullptr;
    }

    puzzle::ArcadeRezedosMode* mode_ = nullptr;
    BallRope* rope_ = nullptr;
};

TEST_F(RopesTest, PoppingOneEndLeavesTheRopeHangingFromTheOther) {
    ropes().BallRemoved(at(0, 0));
    EXPECT_EQ(rope_->GetState(), 1);
    EXPECT_EQ(ropes().GetRopeCount(), 1u);
    EXPECT_EQ(ropes().GetRopesOf(at(1, 3)->GetUID()).size(), 1u);
}

TEST_F(RopesTest, ABubbleThatLosesItsHoldHangsAndScoresNothing) {
    // Read before the cut, because afterwards the grid cell no longer holds this bubble; the
    // hanging copy carries the UID on.
    const int uid = at(1, 3)->GetUID();
    cutTheHold();
    EXPECT_EQ(scene().ColourAt(1, 3), 0) << "it left the grid";
    EXPECT_EQ(mode_->GetScore(), 0) << "no fall points";
    EXPECT_EQ(rope_->GetState(), 1);
    Ball* copy = hanging();
    ASSERT_NE(copy, nullptr) << "the falling copy is the tie body's user data";
    EXPECT_EQ(copy->GetColor(), 3);
    EXPECT_EQ(copy->GetUID(), uid);
    // INT_MAX marks a bubble that has no cell in the grid.
    EXPECT_EQ(copy->row, INT_MAX);
    EXPECT_EQ(copy->col, INT_MAX);
    EXPECT_NE(copy->GetBoard(), nullptr);
    settle(0.5f);
    const eng::Vec2 tie = rope_->GetTieSpriteB()->getPosition();
    // It follows the tie, a frame behind at most.
    EXPECT_NEAR(copy->GetSprite()->getPositionX(), tie.x, 2.f);
    EXPECT_NEAR(copy->GetSprite()->getPositionY(), tie.y, 2.f);
}

TEST_F(RopesTest, BothEndsLooseFreesTheRopeAndItsTiesGoThirtySecondsLater) {
    cutTheHold();
    Ball* copy = hanging();
    ASSERT_NE(copy, nullptr);
    // These references keep the tie sprites alive past the rope's deletion, so their parents can
    // still be checked at the end.
    eng::RefPtr<eng::PhysicsSprite> tieA(rope_->GetTieSpriteA());
    eng::RefPtr<eng::PhysicsSprite> tieB(rope_->GetTieSpriteB());
    ropes().BallRemoved(at(0, 0));
    EXPECT_EQ(copy->GetBoard(), nullptr) << "what hangs falls with the rope";
    EXPECT_TRUE(ropes().GetRopesOf(at(0, 0)->GetUID()).empty()) << "no null left in the lists";
    ropes().FreeRope(rope_);  // a second free within the 30 s does nothing
    // The two waits straddle the 30 s: at 29 s the rope is still counted, at 30.5 s it is gone and
    // rope_ must not be used.
    settle(29.f);
    EXPECT_EQ(ropes().GetRopeCount(), 1u);
    EXPECT_NE(tieA->getParent(), nullptr);
    settle(1.5f);
    EXPECT_EQ(ropes().GetRopeCount(), 0u);
    EXPECT_EQ(tieA->getParent(), nullptr);
    EXPECT_EQ(tieB->getParent(), nullptr);
}

TEST_F(RopesTest, AManagerGoneWithinTheThirtySecondsLeavesNothingPending) {
    ropes().BallRemoved(at(0, 0));
    ropes().BallRemoved(at(1, 3));
    ASSERT_EQ(rope_->GetState(), 2);
    // A new board replaces the manager while the delete is pending.
    scene().BuildBoard({"1 1 1"}, 10, 3);
    // Runs past the moment when the old delete was due. ropes() fetches the manager anew, so the
    // count is that of the new board.
    settle(31.f);
    EXPECT_EQ(ropes().GetRopeCount(), 0u);
}

}  // namespace
