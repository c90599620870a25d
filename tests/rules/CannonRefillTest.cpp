/*
 * Checks which bubbles the cannon holds after a refill or a swap, and which colours the mode
 * prefers for it. The refill tests call SetCurrentBall directly, without a shot, and use
 * PresetColors to fix the colour that is drawn. Swaps are animated, so their results are read only
 * after settle().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Ball.h"
#include "boosts/BoostManager.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/support/TestBoardFixture.h"
#include "rules/support/TestLevelScene.h"

namespace {

using puzzle::ArcadeRezedosMode;

class CannonRefillTest : public TestBoardFixture {};

TEST_F(CannonRefillTest, BestColoursArePairsInTheLowestRowThatHasOne) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        // The order matters: "6 6 . 1 1" must give 1 before 6, although the 6s stand first in the
        // row. Row 0 counts only when it is the lowest row with bubbles, so "2 2 3" alone gives 2,
        // while "3 3 3" above two rows without a pair gives nothing.
        std::vector<int> expected;
    } cases[] = {
        {"two pairs in the lowest row", {"5 4 5 4 5 4 5 4 5 4 5", "6 6 . 1 1"}, {1, 6}},
        {"no pair below, one a row up", {"5 4 5 4 5 4 5 4 5 4 5", "3 3", ". . . . . . 1"}, {3}},
        {"row 0 is not reached from below", {"3 3 3", "4 . 5", ". 6"}, {}},
        {"the walk starts in row 0", {"2 2 3"}, {2}},
        {"empty board", {""}, {}},
    };
    for (const Case& c : cases) {
        scene().BuildBoard(c.rows);
        ArcadeRezedosMode* mode = scene().CreateMode();
        EXPECT_EQ(mode->getBestColors(), c.expected) << c.what;
    }
}

TEST_F(CannonRefillTest, NextColourGoneFromTheBoardIsReplacedBeforeItMovesIn) {
    scene().BuildBoard({"1 1 1"});
    scene().SetCannonColours(2, 4);
    ArcadeRezedosMode* mode = scene().CreateMode();
    scene().PresetColors() = {1};
    // The waiting 4 is not on the board, so it becomes the preset 1 and then moves in; the new
    // colour shows at once, but the scene's callback is counted only after settle().
    mode->SetCurrentBall(false);
    EXPECT_EQ(scene().GetMyBall()->GetColor(), 1);
    settle(1.f);
    EXPECT_EQ(scene().Records().currentBallCalled, 1);

    scene().SetCannonColours(2, puzzle::COLOR_BUCKET_BOMB);
    mode->SetCurrentBall(false);
    EXPECT_EQ(scene().GetMyBall()->GetColor(), puzzle::COLOR_BUCKET_BOMB)
        << "a bucket bomb is not recoloured";
}

TEST_F(CannonRefillTest, AfterABoostShotTheCannonKeepsItsBubbles) {
    scene().BuildBoard({"1 1 2"});
    scene().SetCannonColours(1, 4);
    ArcadeRezedosMode* mode = scene().CreateMode();
    scene().PresetColors() = {2};
    // Must be set before the refill. Without it the next bubble, recoloured from 4 to 2, would
    // move in and replace the 1.
    BoostManager::getInstance()->SetBoostWasFiredOnLastShoot(true);
    mode->SetCurrentBall(false);
    EXPECT_EQ(scene().GetMyBall()->GetColor(), 1);
    EXPECT_EQ(scene().GetNextBall()->GetColor(), 2) << "only the colour gone from the board changes";
}

TEST_F(CannonRefillTest, TwoWaySwapExchangesMyAndNext) {
    scene().BuildBoard({"1 2 3"});
    scene().SetCannonColours(1, 2);
    ArcadeRezedosMode* mode = scene().CreateMode();
    ASSERT_TRUE(mode->swap());
    // The cannon stays locked until the swap animation ends, which is what refuses the second
    // swap.
    EXPECT_TRUE(mode->GetIfTouched());
    EXPECT_FALSE(mode->swap()) << "one swap at a time";
    settle(1.f);
    EXPECT_EQ(scene().GetMyBall()->GetColor(), 2);
    EXPECT_EQ(scene().GetNextBall()->GetColor(), 1);
    EXPECT_FALSE(mode->GetIfTouched());
    EXPECT_EQ(scene().Records().swaps, 1);
}

TEST_F(CannonRefillTest, ThreeWaySwapRotatesTheBubbles) {
    scene().BuildBoard({"1 2 3"});
    scene().EnableSuperSwap();
    scene().SetCannonColours(1, 2, 3);
    ArcadeRezedosMode* mode = scene().CreateMode();
    ASSERT_TRUE(mode->swap());
    settle(1.f);
    // Each bubble moves up one place and the loaded one goes to the back: 1, 2, 3 becomes 2, 3, 1.
    EXPECT_EQ(scene().GetMyBall()->GetColor(), 2);
    EXPECT_EQ(scene().GetNextBall()->GetColor(), 3);
    EXPECT_EQ(scene().GetAfterNextBall()->GetColor(), 1);
}

TEST_F(CannonRefillTest, SwapIsRefusedWhileAShotFliesOrABoostIsLoaded) {
    scene().BuildBoard({"1 1 1 1 1 1 1 1 1 1 1"});
    scene().SetCannonColours(2, 3);
    ArcadeRezedosMode* mode = scene().CreateMode();
    mode->SetCurrentBoost(NAME_BOMB);
    EXPECT_FALSE(mode->swap());
    // Unloads the boost so that the second refusal can come only from the shot, which is still
    // flying because nothing settles in between.
    mode->SetCurrentBoost(NAME_NONE);
    ASSERT_TRUE(scene().Shoot(0.f));
    EXPECT_FALSE(mode->swap());
    EXPECT_EQ(scene().Records().swaps, 0);
}

}  // namespace
