/*
 * Checks how the special bubbles behave: armour, countdowns, slime and colouring bombs, binary
 * stones, water, winged bubbles, ice, turrets and the bomb boost. A test builds a board from digit
 * strings, creates the mode on it, marks single bubbles, then either calls one step of the mode
 * directly or plays a real shot and lets frames pass with settle. Results are read back from the
 * same grid, from the mode's counters or from the sprites under the board node. The landing cell,
 * shot colour and boost flag travel through singletons, so they must be set before the after-shot
 * step runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "board/Ball.h"
#include "board/SharedMembers.h"
#include "board/ShatteredSprite.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostManager.h"
#include "engine/particles/ParticleGalaxy.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/ArmorRezedoManager.h"
#include "rules/support/TestBoardFixture.h"
#include "rules/support/TestLevelScene.h"

namespace {

using puzzle::Ball;
using Cells = std::vector<std::pair<int, int>>;

class SpecialBubblesTest : public TestBoardFixture {
protected:
    Ball* at(int row, int col) { return scene().GetRezedoAtIndex(row, col); }
    // A plain shot of `colour` landed in (row, col) and stuck; the after-shot step runs.
    void landNoPop(int row, int col, int colour) {
        puzzle::SharedMembers* m = puzzle::SharedMembers::getInstance();
        m->landingRow = row;
        m->landingCol = col;
        m->lastShotColor = colour;
        // Recolours the cell directly, with no flight or collision. In these tests the cell
        // already holds a bubble, whose colour is replaced: on the board "1 2 3", "4 5", landing 3
        // at (1, 1) overwrites the 5.
        scene().GetRezedoAtIndex(row, col, true)->SetColor(colour);
        // Cleared each time because the manager is shared; with the flag set, armour would not
        // react to the shot.
        BoostManager::getInstance()->SetBoostWasFiredOnLastShoot(false);
        scene().Mode()->handleElementsAfterExplodeBalls(true, -1);
    }
    // The cells (row-major) whose bubble carries water.
    Cells waterCells() {
        Cells cells;
        // The expected lists are compared element by element, so this row-then-column order is
        // part of the result.
        for (auto& [r, row] : scene().GetRezedos()) {
            for (auto& [c, ball] : row) {
                // A grid entry can hold no ball, hence the null check.
                if (ball && ball->GetSpreadingType() != 0)
                    cells.emplace_back(r, c);
            }
        }
        return cells;
    }
};

TEST_F(SpecialBubblesTest, ArmourGoesTwoToBrokenShieldToNone) {
    scene().BuildBoard({"1 2 3", "4 5"});
    scene().CreateMode();
    puzzle::ArmorRezedoManager* armor = scene().GetArmorRezedoManager();
    Ball* armoured = at(0, 1);
    armor->addArmorRezedo(armoured, 2);
    // Reads the visibility of the sprite's children at z-order 5, in child order: the whole shield
    // first, the broken one second. An empty result means that both were removed, not just hidden.
    auto overlays = [armoured]() {
        std::vector<bool> shown;
        for (eng::Node* child : armoured->GetSprite()->getChildren()) {
            if (child->getLocalZOrder() == 5)
                shown.push_back(child->isVisible());
        }
        return shown;
    };
    EXPECT_EQ(overlays(), (std::vector<bool>{true, false})) << "whole shield at 2";

    // (1, 1) touches (0, 1) because odd rows sit half a bubble to the right. The landed 3 does not
    // match the armoured 2, so being next to the shot is enough to cost one level.
    landNoPop(1, 1, 3);
    EXPECT_EQ(armor->GetArmor(armoured), 1);
    EXPECT_EQ(overlays(), (std::vector<bool>{false, true})) << "broken shield at 1";

    landNoPop(1, 1, 3);
    EXPECT_EQ(armor->GetArmor(armoured), 0);
    EXPECT_TRUE(overlays().empty()) << "overlays gone at 0";
    EXPECT_EQ(armoured->GetColor(), 2) << "an ordinary bubble again";
}

TEST_F(SpecialBubblesTest, ABoostShotLeavesArmourAlone) {
    scene().BuildBoard({"1 2 3", "4 5"});
    scene().CreateMode();
    scene().GetArmorRezedoManager()->addArmorRezedo(at(0, 1), 2);
    // Set by hand instead of through landNoPop, which would clear the boost flag. The cell is the
    // same neighbour that costs a level in the plain-shot case.
    puzzle::SharedMembers::getInstance()->landingRow = 1;
    puzzle::SharedMembers::getInstance()->landingCol = 1;
    BoostManager::getInstance()->SetBoostWasFiredOnLastShoot(true);
    scene().Mode()->handleElementsAfterExplodeBalls(false, -1);
    EXPECT_EQ(scene().GetArmorRezedoManager()->GetArmor(at(0, 1)), 2);
}

TEST_F(SpecialBubblesTest, CountdownAtOneBecomesADiamondNextTurnAndNeverPops) {
    scene().BuildBoard({"1 1 2", "3 3"});
    scene().CreateMode();
    Ball* counter = at(0, 0);
    // Starting at 2, the first step only lowers the counter to 1 and keeps colour 1; the second
    // turns the bubble into a diamond and takes it off the list of countdown bubbles.
    counter->SetTurnRezedoCounter(2);
    scene().Mode()->TurnRezedoStep();
    EXPECT_EQ(counter->GetTurnRezedoCounter(), 1);
    EXPECT_EQ(counter->GetColor(), 1);
    scene().Mode()->TurnRezedoStep();
    EXPECT_EQ(counter->GetColor(), puzzle::COLOR_DIAMOND);
    EXPECT_TRUE(scene().GetTurnRezedos().empty());

    // The new 1 at (1, 1) touches the 1 at (0, 1), which touches the counter. Had the counter kept
    // its colour, the three would form one group; as a diamond it must stay out of the match list.
    scene().GetRezedoAtIndex(1, 1, true)->SetColor(1);
    scene().Mode()->RemoveCalc(1, 1, 1, true, false, true, false, -1);
    for (const Ball* ball : scene().Mode()->GetMatchList()) EXPECT_NE(ball, counter);
}

TEST_F(SpecialBubblesTest, SlimeBombOfRadiusTwoSlimesColoursAndSparesStones) {
    scene().BuildBoard({"1 2 7 9 3 4", "5 6 1 2 3", "4 5 6 1 2"});
    scene().CreateMode();
    Ball* bomb = at(0, 0);
    bomb->SetIsSlimeBomb(true);
    bomb->SetSlimeBombRadius(2);
    scene().Mode()->detonateSlimeBomb(bomb);
    EXPECT_FALSE(bomb->GetIsSlimeBomb());
    // Walks the same neighbourhood helper with the bomb's radius, so the expectation covers each
    // cell in range; cells without a ball are skipped.
    for (const auto& [r, c] : puzzle::BaseRezedosMode::GetCloseRezedosIndices(0, 0, 2)) {
        Ball* ball = at(r, c);
        if (!ball)
            continue;
        // Only 1 to 6 are colours that take slime. The 7 at (0, 2) is two steps from the bomb,
        // within range, and must still come out without slime.
        const bool colour = ball->GetColor() >= 1 && ball->GetColor() <= 6;
        EXPECT_EQ(ball->GetIsSlime(), colour) << r << "," << c;
    }
    EXPECT_FALSE(at(0, 3)->GetIsSlime()) << "beyond the radius";
    EXPECT_FALSE(at(0, 2)->GetIsSlime()) << "stone";
}

TEST_F(SpecialBubblesTest, ColouringBombNextToARedShotPaintsRadiusTwo) {
    scene().BuildBoard({"1 2 3 4 5 6 1", "2 3 7 4 5", "6 1 2 3 4 5"});
    scene().CreateMode();
    Ball* bomb = at(1, 1);
    bomb->SetIsColoringBomb(true);
    // The 5 replaces the 1 at (2, 1), a neighbour of the bomb at (1, 1). The bomb takes the colour
    // of the shot that lands beside it, so the paint is 5 and not the bomb's own 3.
    landNoPop(2, 1, 5);
    EXPECT_FALSE(bomb->GetIsColoringBomb());
    EXPECT_EQ(bomb->GetColor(), 5);
    for (const auto& [r, c] : puzzle::BaseRezedosMode::GetCloseRezedosIndices(1, 1, 2)) {
        Ball* ball = at(r, c);
        if (!ball || ball->GetColor() == 0)
            continue;
        // (1, 2) holds a stone, 7, which keeps its value although it is right beside the bomb; the
        // other bubbles in range must read 5.
        EXPECT_EQ(ball->GetColor(), (r == 1 && c == 2) ? 7 : 5) << r << "," << c;
    }
    EXPECT_EQ(at(0, 5)->GetColor(), 6) << "beyond the radius";
}

TEST_F(SpecialBubblesTest, BinaryStonesSwitchEveryTurnAlsoAfterAPop) {
    // The goal (no colour 6 left) stays unmet.
    scene().BuildBoard({"7 7 7 7 7 7 7 7 7 7 6", "2 2 2 2 2 2 2 2 2 2 2"}, 10, 3);
    scene().Level().targetColor = 6;
    Ball* stone = at(0, 0);
    stone->SetBinaryStone(1);
    // The loaded 2 matches the whole lower row, so the shot is sure to find a group to pop.
    scene().SetCannonColours(2, 3);
    scene().CreateMode();
    // The direct call takes the stone from 1 to 2. The shot below must switch it back to 1, which
    // shows that a turn ending in a pop runs the step too.
    scene().Mode()->BinaryStoneStep();
    EXPECT_EQ(stone->GetBinaryStone(), 2);
    // Asked before shooting, since the pop changes the board that the landing cell is computed
    // from.
    const auto cell = scene().LandingCellFor(0.f);
    ASSERT_TRUE(scene().Shoot(0.f));
    settle();
    ASSERT_EQ(scene().ColourAt(cell.first, cell.second), 0) << "the shot popped its group";
    EXPECT_EQ(stone->GetBinaryStone(), 1);
}

TEST_F(SpecialBubblesTest, WaterGrowsOneCellPerGroupRightLeftBelowAbove) {
    // Water at (1, 4); each case blocks the neighbours it prefers with stones.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::pair<int, int> grown;
    } cases[] = {
        {"right", {"7 7 7 7 7 7", "1 1 1 1 1 1", "1 1 1 1 1 1"}, {1, 5}},
        {"left", {"7 7 7 7 7 7", "1 1 1 1 1 7", "1 1 1 1 1 1"}, {1, 3}},
        {"below", {"7 7 7 7 7 7", "1 1 1 7 1 7", "1 1 1 1 1 1"}, {2, 4}},
        {"above", {"1 1 1 1 1 1", "1 1 1 7 1 7", "7 7 7 7 7 7"}, {0, 4}},
    };
    for (const Case& c : cases) {
        scene().BuildBoard(c.rows);
        // The water is marked before the mode is created, and its group is looked up on that mode
        // afterwards.
        at(1, 4)->SetSpreadingType(1);
        scene().CreateMode();
        scene().Mode()->SpreadSeeds();
        // Sorts the source and the grown cell into the row-major order of waterCells: growth to
        // the left gives (1, 3), (1, 4), growth to the right gives (1, 4), (1, 5).
        EXPECT_EQ(waterCells(),
                  (Cells{std::min(c.grown, std::make_pair(1, 4)), std::max(c.grown, std::make_pair(1, 4))}))
            << c.name;
        // The new cell must join the group of the water it came from, or it would count as a
        // separate body and grow on its own.
        EXPECT_EQ(scene().Mode()->WaterGroupOf(at(c.grown.first, c.grown.second)),
                  scene().Mode()->WaterGroupOf(at(1, 4)))
            << c.name;
    }
}

TEST_F(SpecialBubblesTest, EachBodyOfWaterGrowsOnceThroughItsOwnDepth) {
    // Two cells of one body at (0, 0), (0, 1); a separate body at (0, 6); (0, 2) takes the first
    // body's water (right of its second cell), (0, 7) the second's.
    scene().BuildBoard({"1 1 1 1 1 7 1 1 1"});
    at(0, 0)->SetSpreadingType(1);
    at(0, 1)->SetSpreadingType(1);
    at(0, 6)->SetSpreadingType(1);
    scene().CreateMode();
    EXPECT_EQ(scene().Mode()->WaterGroupOf(at(0, 1)), scene().Mode()->WaterGroupOf(at(0, 0)));
    EXPECT_NE(scene().Mode()->WaterGroupOf(at(0, 6)), scene().Mode()->WaterGroupOf(at(0, 0)));
    // One call adds one cell per body, not per water cell, so three cells become five. (0, 0) has
    // only water to its right, so the first body grows from (0, 1).
    scene().Mode()->SpreadSeeds();
    EXPECT_EQ(waterCells(), (Cells{{0, 0}, {0, 1}, {0, 2}, {0, 6}, {0, 7}}));
}

TEST_F(SpecialBubblesTest, WaterDoesNotTakeSnowOrStones) {
    scene().BuildBoard({"7 1 7"});
    at(0, 1)->SetSpreadingType(1);
    scene().CreateMode();
    // The arguments are the water type, then the row and column of the cell to be taken.
    EXPECT_FALSE(scene().Mode()->CanSpread(1, 0, 0));
    scene().BuildBoard({"1 1 1"});
    at(0, 1)->SetSpreadingType(1);
    at(0, 2)->SetIsSnow(true);
    scene().CreateMode();
    EXPECT_FALSE(scene().Mode()->CanSpread(1, 0, 2));
    EXPECT_TRUE(scene().Mode()->CanSpread(1, 0, 0));
    EXPECT_FALSE(scene().Mode()->CanSpread(2, 0, 1)) << "water of another type";
}

// (2, 2) loses its hold when (1, 2) goes; winged, it flies up to a free cell of rows 0-1 that
// touches a bubble staying on the board, instead of falling and scoring.
TEST_F(SpecialBubblesTest, AWingedBubbleFliesToAFreeCellAboveInsteadOfFalling) {
    for (unsigned seed : {1u, 2u, 3u}) {
        scene().BuildBoard({"1 1 1", ". . 4", ". . 3"}, 10, 3);
        scene().Level().targetColor = 6;
        puzzle::ArcadeRezedosMode* mode = scene().CreateMode();
        at(2, 2)->SetIsGravity(true);
        // Empties the holding cell without a pop, so it adds no points and the score check below
        // sees only what RemoveAdditional does.
        at(1, 2)->setNone();
        // Fixes the random sequence for each round. The checks don't name a target cell, only the
        // properties that a valid one must have.
        std::srand(seed);
        mode->RemoveAdditional(-1);
        EXPECT_EQ(scene().ColourAt(2, 2), 0) << seed;
        EXPECT_EQ(mode->GetScore(), 0) << "no fall points";
        // The colour moves to the target cell at once, before the sprite arrives. Rows 0 and 1
        // held no 3 at the start, so a single 3 found there is the winged bubble.
        Cells threes;
        for (int r = 0; r <= 1; ++r)
            for (int c = 0; c < 11; ++c)
                if (scene().ColourAt(r, c) == 3)
                    threes.emplace_back(r, c);
        ASSERT_EQ(threes.size(), 1u) << seed;
        bool touches = false;
        // Only (0, 0) to (0, 2) stay on the board, so the target must have one of them as a
        // neighbour.
        for (const auto& [r, c] :
             puzzle::BaseRezedosMode::GetCloseRezedosIndices(threes[0].first, threes[0].second, 1))
            touches = touches || (r == 0 && c <= 2);
        EXPECT_TRUE(touches) << seed;
        EXPECT_EQ(mode->GetActiveGravityCount(), 1);
        // Until the flight ends the bubble is counted as active and keeps its gravity flag;
        // landing clears both and leaves the sprite exactly on its cell.
        settle(1.5f);
        Ball* flown = at(threes[0].first, threes[0].second);
        EXPECT_FALSE(flown->GetIsGravity()) << "landed";
        EXPECT_EQ(mode->GetActiveGravityCount(), 0);
        EXPECT_EQ(flown->GetSprite()->getPosition(), scene().GetBallPosAt(threes[0].first, threes[0].second));
    }
}

TEST_F(SpecialBubblesTest, MeltingIceAndSnowBreakIntoPiecesThatFadeAway) {
    // Counts the shattered sprites among all the children of the board node, telling them apart by
    // their dynamic type.
    auto pieces = [this]() {
        int count = 0;
        for (eng::Node* child : scene().GetRezedosNode()->getChildren())
            count += dynamic_cast<ShatteredSprite*>(child) != nullptr;
        return count;
    };
    scene().BuildBoard({"1 2 3 4"});
    puzzle::ArcadeRezedosMode* mode = scene().CreateMode();
    at(0, 0)->SetIceLevel(2);
    at(0, 2)->SetIsSnow(true);
    mode->RemoveBall(at(0, 0), nullptr, nullptr, nullptr, nullptr, true, -1);
    EXPECT_EQ(pieces(), 0) << "ice 2 to 1 spins a ribbon";
    // The second hit takes the ice from 1 to 0 and shatters it, and the snow shatters on its first
    // hit: one sprite each, two in all.
    mode->RemoveBall(at(0, 0), nullptr, nullptr, nullptr, nullptr, true, -1);
    mode->RemoveBall(at(0, 2), nullptr, nullptr, nullptr, nullptr, true, -1);
    EXPECT_EQ(pieces(), 2);
    settle(0.5f);
    EXPECT_EQ(pieces(), 0);
}

// The bomb boost's trail follows its flight and goes with the blast at the landing.
TEST_F(SpecialBubblesTest, TheBombBoostFliesWithATrailThatTheBlastRemoves) {
    scene().BuildBoard({"1 2 3 4 5 6 1 2 3 4 5", "2 3 4 5 6 1 2 3 4 5"}, 10, 3);
    scene().Level().targetColor = 6;
    scene().SetCannonColours(1, 2);
    puzzle::ArcadeRezedosMode* mode = scene().CreateMode();
    // The boost ball's colour and the current boost are set before the shot, so that this shot
    // flies as the bomb.
    scene().GetBoostBall()->SetColor(1);
    mode->SetCurrentBoost(NAME_BOMB);
    eng::Node* board = scene().GetRezedosNode();
    ASSERT_TRUE(scene().Shoot(0.f));
    // Checked before any frame has run: the trail is attached by the shot itself. It is found by
    // its tag, and the same tag must be gone after the blast.
    EXPECT_NE(board->getChildByTag(puzzle::ArcadeRezedosMode::kBombStreakTag), nullptr);
    settle(3.f);
    EXPECT_EQ(board->getChildByTag(puzzle::ArcadeRezedosMode::kBombStreakTag), nullptr);
}

TEST_F(SpecialBubblesTest, ALostLevelShakesItsBubblesThenDropsThemAll) {
    scene().BuildBoard({"1 2 3", "4 5"});
    puzzle::ArcadeRezedosMode* mode = scene().CreateMode();
    // Taken before the loss starts, because the shake moves the sprite away from its cell.
    const eng::Vec2 home = at(0, 1)->GetSprite()->getPosition();
    mode->GameIsOver();
    settle(0.05f);
    EXPECT_NE(at(0, 1)->GetSprite()->getPosition(), home) << "shaking";
    EXPECT_EQ(scene().ColourAt(0, 1), 2);
    // About 0.75 s after the loss the shake is over. The grid cells then read 0, while the five
    // bubbles are tracked as falling balls.
    settle(0.7f);
    EXPECT_EQ(at(0, 1)->GetSprite()->getPosition(), home) << "back in place before the fall";
    for (const auto& [r, c] : Cells{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}})
        EXPECT_EQ(scene().ColourAt(r, c), 0);
    EXPECT_EQ(scene().FallingBalls().size(), 5u);
}

TEST_F(SpecialBubblesTest, APoppedBombBubbleLeavesAGalaxyInItsColour) {
    scene().BuildBoard({"7 3 7"});
    puzzle::ArcadeRezedosMode* mode = scene().CreateMode();
    at(0, 1)->SetIsBomb(true);
    mode->RemoveBall(at(0, 1), nullptr, nullptr, nullptr, nullptr, true, -1);
    eng::ParticleGalaxy* galaxy = nullptr;
    for (eng::Node* child : scene().GetRezedosNode()->getChildren())
        if (auto* found = dynamic_cast<eng::ParticleGalaxy*>(child))
            galaxy = found;
    ASSERT_NE(galaxy, nullptr);
    // The ball's tint uses channels from 0 to 255 and the particle config uses 0 to 1, hence the
    // division.
    const eng::Color3B tint = Ball::GetColor(3);
    EXPECT_FLOAT_EQ(galaxy->getConfig().startColor.r, tint.r / 255.f);
    EXPECT_FLOAT_EQ(galaxy->getConfig().startColor.b, tint.b / 255.f);
    EXPECT_FLOAT_EQ(galaxy->getConfig().startColor.a, 1.f);
}

}  // namespace

namespace {

// A shot of the turret's colour entering its range of 6 stops there; the beam from the turret to
// the shot's end burns the shot and every bubble within half a bubble of that line, and no other.
TEST_F(SpecialBubblesTest, TheTurretBeamBurnsWhatLiesAlongItsLine) {
    scene().BuildBoard({"2 3 4 5 6 2 3 4 5 6 2", "3 4 5 6 2 3 4 5 6 3", "4 . . . . . . 5 6 2 3",
                        ". . . . . . . . 4 5", ". . . . . . . . . 6 4"});
    scene().SetCannonColours(1, 2);
    scene().CreateMode();
    // The turret gets the shot's colour, 1, which no other bubble on this board has. No group can
    // pop, so emptied cells are the beam's work.
    at(0, 9)->SetColor(1);
    at(0, 9)->SetTurretRadius(6);
    // The cells listed below hold only for a line ending at (6, 8), so a different landing stops
    // the test here.
    ASSERT_EQ(scene().LandingCellFor(10.f), std::make_pair(6, 8));
    ASSERT_TRUE(scene().Shoot(10.f));
    settle(3.f);
    // In bubble widths the line runs from x = 9 in row 0 to x = 8 in row 6. In row 2 it passes
    // near 8.67: column 9 is 0.33 away and burns, column 8 is 0.67 away and stays.
    for (const auto& [r, c] : Cells{{1, 8}, {2, 9}, {3, 8}, {6, 8}})
        EXPECT_EQ(scene().ColourAt(r, c), 0) << "on the line: " << r << ", " << c;
    for (const auto& [r, c] : Cells{{2, 8}, {3, 9}, {4, 9}, {4, 10}, {1, 9}})
        EXPECT_NE(scene().ColourAt(r, c), 0) << "off the line: " << r << ", " << c;
    EXPECT_NE(scene().ColourAt(0, 9), 0) << "the turret stays, newly coloured";
}

}  // namespace
