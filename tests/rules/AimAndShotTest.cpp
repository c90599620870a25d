#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "board/Ball.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/support/TestBoardFixture.h"
#include "rules/support/TestLevelScene.h"

namespace {

using puzzle::BaseRezedosMode;

TEST(AimAngleTest, TouchesFoldAndClampToEightySevenDegrees) {
    const eng::Vec2 cannon(100.f, 100.f);
    struct Case {
        eng::Vec2 touch;
        float rotation;
    } cases[] = {
        {{100.f, 300.f}, 0.f},                             // straight up
        {{300.f, 300.f}, 45.f},                            // up and right: clockwise is positive
        {{-100.f, 300.f}, -45.f}, {{300.f, 100.f}, 87.f},  // straight right
        {{-100.f, 100.f}, -87.f},                          // straight left
        {{300.f, 0.f}, 87.f},                              // below on the right
        {{-100.f, 0.f}, -87.f},                            // below on the left
        {{100.f, 0.f}, -87.f},  // straight down folds to the left side, never past 87
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(BaseRezedosMode::RotationForTouch(c.touch, cannon), c.rotation, 1e-3)
            << c.touch.x << ", " << c.touch.y;
    }
}

class ShotTest : public TestBoardFixture {};

// Three shots that pop nothing on a three-move level: each lands in the cell the shot path names,
// each turn hands the cannon back once, and the loss is reported once.
TEST_F(ShotTest, ScriptedLevelLandsOnThePathAndLosesOnce) {
    scene().BuildBoard({"2 3 1 1 1 1 1 1 1 3 2"}, 3, 1);
    scene().SetCannonColours(2, 3);
    scene().PresetColors() = {2, 3};
    puzzle::ArcadeRezedosMode* mode = scene().CreateMode();

    const int colours[] = {2, 3, 2};
    for (int shot = 0; shot < 3; ++shot) {
        const auto [row, col] = scene().LandingCellFor(0.f);
        ASSERT_TRUE(scene().Shoot(0.f)) << "shot " << shot;
        EXPECT_TRUE(mode->GetIfTouched());
        EXPECT_FALSE(scene().Shoot(0.f)) << "a second release while the shot flies";
        settle();
        EXPECT_EQ(scene().ColourAt(row, col), colours[shot]) << "shot " << shot;
        EXPECT_EQ(touchedReleases(), shot + 1);
    }
    EXPECT_EQ(scene().Records().moves, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(scene().Records().ballFired, 3);
    settle(2.f);
    ASSERT_EQ(scene().Records().gameEnds.size(), 1u);
    EXPECT_EQ(scene().Records().gameEnds[0],
              std::make_pair(false, static_cast<int>(puzzle::END_REASON_NO_MOVES)));
    EXPECT_FALSE(scene().Shoot(0.f)) << "the latched end stops input";
}

TEST_F(ShotTest, ShotsAtSixtyFiveDegreesOrWiderAreRefused) {
    scene().BuildBoard({"1 1 1 1 1 1 1 1 1 1 1"}, 5);
    scene().SetCannonColours(2, 3);
    puzzle::ArcadeRezedosMode* mode = scene().CreateMode();
    scene().SetCannonRotation(65.f);
    EXPECT_FALSE(mode->OnFingerUp(scene().GetMyBall(), -1));
    scene().SetCannonRotation(-65.f);
    EXPECT_FALSE(mode->OnFingerUp(scene().GetMyBall(), -1));
    EXPECT_FALSE(mode->GetIfTouched());
    EXPECT_EQ(scene().Records().ballFired, 0);
    EXPECT_TRUE(scene().Records().moves.empty()) << "a refused release spends no move";
    EXPECT_TRUE(scene().Shoot(64.f));
}

// A group of three popped by the last move of a level whose goal it meets: the win is reported
// once and no shot is accepted afterwards.
TEST_F(ShotTest, WinIsReportedOnceAndEndsTheShots) {
    scene().BuildBoard({". . . . 1 . 1"}, 5, 1);
    scene().SetCannonColours(1, 2);
    puzzle::ArcadeRezedosMode* mode = scene().CreateMode();
    ASSERT_EQ(scene().LandingCellFor(0.f), std::make_pair(0, 5));
    ASSERT_TRUE(scene().Shoot(0.f));
    settle(6.f);
    ASSERT_EQ(scene().Records().gameEnds.size(), 1u);
    EXPECT_EQ(scene().Records().gameEnds[0], std::make_pair(true, static_cast<int>(puzzle::END_REASON_WON)));
    EXPECT_EQ(mode->GetScore(), 30 + 4 * 300) << "the pop, then the four moves left as magic shots";
    EXPECT_TRUE(mode->GetIsGameEnded());
    EXPECT_TRUE(mode->GetIfTouched());
    EXPECT_FALSE(mode->OnFingerUp(scene().GetMyBall(), -1));
    EXPECT_FALSE(mode->CheckGameEnd(true, -1)) << "the end is reported once";
    settle(2.f);
    EXPECT_EQ(scene().Records().gameEnds.size(), 1u);
}

// A pop on the last move that leaves the goal unmet ends the level through the drop: the refill
// that follows must not hand the cannon back.
TEST_F(ShotTest, DropThatEndsTheLevelKeepsTheCannonLocked) {
    scene().BuildBoard({"2 2 2 2 . 1 1 2 2 2 2"}, 1, 1);
    scene().SetCannonColours(1, 2);
    puzzle::ArcadeRezedosMode* mode = scene().CreateMode();
    ASSERT_TRUE(scene().Shoot(0.f));
    settle(0.9f);  // flight, pop and board move done; the refill is still running
    EXPECT_EQ(scene().ColourAt(0, 5), 0);
    settle(3.f);
    EXPECT_TRUE(mode->GetIfTouched());
    EXPECT_TRUE(mode->GetTurnOpen());
    EXPECT_EQ(touchedReleases(), 0);
    EXPECT_FALSE(mode->OnFingerUp(scene().GetMyBall(), -1));
    ASSERT_EQ(scene().Records().gameEnds.size(), 1u);
    EXPECT_EQ(scene().Records().gameEnds[0],
              std::make_pair(false, static_cast<int>(puzzle::END_REASON_NO_MOVES)));
}

// The shot disappears into the black hole: its cell stays empty and counts for nothing.
TEST_F(ShotTest, BlackHoleLeavesTheLandingCellEmpty) {
    scene().BuildBoard({"3 . . . . 12 . . . . 3"}, 5, 1);
    scene().SetCannonColours(4, 4);
    puzzle::ArcadeRezedosMode* mode = scene().CreateMode();
    const auto [row, col] = scene().LandingCellFor(0.f);
    ASSERT_TRUE(scene().Shoot(0.f));
    settle();
    EXPECT_EQ(scene().ColourAt(row, col), 0);
    EXPECT_TRUE(mode->GetMatchList().empty()) << "no match search for a shot into a black hole";
    EXPECT_EQ(scene().GetBoardColors().count(4), 0u);
    EXPECT_FALSE(mode->GetIfTouched()) << "the turn still ends";
    EXPECT_EQ(scene().Records().moves, (std::vector<int>{4}));
}

// A timed level takes no move for a shot.
TEST_F(ShotTest, TimedLevelTakesNoMove) {
    scene().BuildBoard({"1 1 1 1 1 1 1 1 1 1 1"}, 5);
    scene().Level().limitKind = 1;
    scene().Level().timeLimit = 60;
    scene().SetCannonColours(2, 3);
    puzzle::ArcadeRezedosMode* mode = scene().CreateMode();
    ASSERT_TRUE(scene().Shoot(0.f));
    settle();
    EXPECT_TRUE(scene().Records().moves.empty());
    EXPECT_EQ(mode->GetCurrentMoves(), 5);
}

}  // namespace
