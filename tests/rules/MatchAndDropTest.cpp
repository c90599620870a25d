#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "board/Ball.h"
#include "boosts/BoostManager.h"
#include "boosts/BucketManager.h"
#include "online/ZintrelClient.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/TurnRezedoManager.h"
#include "rules/support/TestBoardFixture.h"
#include "rules/support/TestLevelScene.h"

namespace {

using puzzle::Ball;
using Cells = std::vector<std::pair<int, int>>;

class MatchAndDropTest : public TestBoardFixture {
protected:
    // The cells of the match list, sorted.
    Cells matchedCells() {
        Cells cells;
        for (const Ball* ball : scene().Mode()->GetMatchList()) cells.emplace_back(ball->row, ball->col);
        std::sort(cells.begin(), cells.end());
        return cells;
    }
    // The shot's bubble of `colour` is in (row, col); the search runs from there as a landing does.
    Cells searchFrom(int row, int col, int colour) {
        scene().GetRezedoAtIndex(row, col, true)->SetColor(colour);
        scene().Mode()->RemoveCalc(row, col, colour, true, false, true, false, -1);
        return matchedCells();
    }
    Ball* at(int row, int col) { return scene().GetRezedoAtIndex(row, col); }
};

// Row 1 is odd: (1, c)'s neighbours in it are (1, c - 1) and (1, c + 1). Stones above keep
// anything else out of the groups.
TEST_F(MatchAndDropTest, SlimeNextToTheLandingCellStopsTheSearchButFartherAwayJoins) {
    scene().BuildBoard({"7 7 7 7 7 7 7 7 7 7 7", ". 3 . 3 3"});
    scene().CreateMode();
    at(1, 3)->SetIsSlime(true);
    EXPECT_EQ(searchFrom(1, 2, 3), (Cells{{1, 1}, {1, 2}})) << "slime at distance 1";
}

TEST_F(MatchAndDropTest, SlimeTwoCellsAwayJoinsByColour) {
    scene().BuildBoard({"7 7 7 7 7 7 7 7 7 7 7", ". . . 3 3"});
    scene().CreateMode();
    at(1, 4)->SetIsSlime(true);
    EXPECT_EQ(searchFrom(1, 2, 3), (Cells{{1, 2}, {1, 3}, {1, 4}})) << "slime at distance 2";
}

TEST_F(MatchAndDropTest, MulticolourBridgesTheGroup) {
    scene().BuildBoard({"7 7 7 7 7 7 7 7 7 7 7", ". . 8 3 3 5"});
    scene().CreateMode();
    EXPECT_EQ(searchFrom(1, 1, 3), (Cells{{1, 1}, {1, 2}, {1, 3}, {1, 4}}));
}

TEST_F(MatchAndDropTest, GroupScoresGrowFromTheFourthBubble) {
    struct Case {
        int size;
        int score;
    } cases[] = {{3, 30}, {4, 50}, {5, 80}, {6, 120}};
    for (const Case& c : cases) {
        std::string row;
        for (int i = 0; i < 11; ++i) row += i < c.size ? "1 " : "7 ";
        scene().BuildBoard({row});
        puzzle::ArcadeRezedosMode* mode = scene().CreateMode();
        mode->RemoveCalc(0, 0, 1, true, false, true, false, -1);
        ASSERT_EQ(static_cast<int>(mode->GetMatchList().size()), c.size);
        mode->RemoveBalls(false, -1);
        EXPECT_EQ(mode->GetScore(), c.score) << "group of " << c.size;
        settle(1.f);
    }
}

TEST_F(MatchAndDropTest, BlastScoresEachBubbleAtOnce) {
    scene().BuildBoard({"1 2 3 4 5 6 1 2 3 4 5"});
    puzzle::ArcadeRezedosMode* mode = scene().CreateMode();
    EXPECT_EQ(mode->RemoveCombos({}, -1), 0);
    EXPECT_EQ(mode->RemoveCombos({at(0, 0)}, -1), 10);
    EXPECT_EQ(mode->RemoveCombos(mode->InnerRemoveCalc(0, 4, 1, true, -1), -1), 30)
        << "centre and two neighbours";
    EXPECT_EQ(mode->GetScore(), 40);
}

// A pair is no group: the shot sticks, the bucket empties and the fireball charge restarts.
TEST_F(MatchAndDropTest, PairDoesNotPop) {
    scene().BuildBoard({"2 2 2 2 2 . 2 2 2 2 2", ". . . . 3 . 3"});
    scene().SetCannonColours(3, 2);
    puzzle::ArcadeRezedosMode* mode = scene().CreateMode();
    ZintrelClient::SetHasInternetConnection(true);
    BucketManager::getInstance()->SetIsActive(true);
    mode->SetBucketCounter(9);
    BoostManager::getInstance()->SetHitCount(false, false);
    const auto cell = scene().LandingCellFor(0.f);
    ASSERT_TRUE(scene().Shoot(0.f));
    settle();
    EXPECT_EQ(scene().ColourAt(cell.first, cell.second), 3);
    EXPECT_LT(mode->GetMatchList().size(), 3u);
    EXPECT_EQ(mode->GetBucketCounter(), 0);
    EXPECT_EQ(BoostManager::getInstance()->GetHitCount(), 0);
    EXPECT_EQ(mode->GetScore(), 0);
    EXPECT_FALSE(mode->GetIfTouched());
}

// (0, 0) hangs from the top; the cloud at (2, 5) hangs by itself and holds (3, 5) below it; the
// cloud at (5, 8) has nothing but empty cells around and falls, as does the loose (6, 1).
TEST_F(MatchAndDropTest, CloudsHoldWhatHangsBelowThem) {
    scene().BuildBoard({"1", "", ". . . . . 13", ". . . . . 2", "", ". . . . . . . . 13", ". 4"});
    puzzle::ArcadeRezedosMode* mode = scene().CreateMode();
    at(2, 5)->SetIsCloud(true);
    at(5, 8)->SetIsCloud(true);
    mode->RemoveAdditional(-1);
    EXPECT_EQ(mode->GetFallingCount(), 2);
    EXPECT_EQ(scene().ColourAt(0, 0), 1);
    EXPECT_EQ(scene().ColourAt(2, 5), 13);
    EXPECT_EQ(scene().ColourAt(3, 5), 2);
    EXPECT_EQ(scene().ColourAt(5, 8), 0);
    EXPECT_EQ(scene().ColourAt(6, 1), 0);
    EXPECT_EQ(mode->GetScore(), 200);
    EXPECT_EQ(scene().FallingBalls().size(), 2u);
}

// A falling countdown bubble loses its label and falls with its own colour: it does not turn into
// a diamond on the way.
TEST_F(MatchAndDropTest, FallingCountdownBubbleKeepsItsColour) {
    scene().BuildBoard({"1", "", ". . . 4"});
    puzzle::ArcadeRezedosMode* mode = scene().CreateMode();
    Ball* countdown = at(2, 3);
    countdown->SetTurnRezedoCounter(3);
    scene().GetTurnRezedoManager()->addTurnRezedo(countdown, 3);
    mode->RemoveAdditional(-1);
    ASSERT_EQ(scene().FallingBalls().size(), 1u);
    EXPECT_EQ(scene().FallingBalls()[0]->GetColor(), 4);
    EXPECT_EQ(scene().GetTotalRezedos(puzzle::COLOR_DIAMOND), 0);
    EXPECT_EQ(scene().GetTurnRezedoManager()->getCounterFontLabel(countdown, false), nullptr);
}

// Popping (0, 4) sets off the mini bomb at (0, 3); its blast pops (0, 2), which sets off the mini
// bomb at (0, 1). Each goes off once.
TEST_F(MatchAndDropTest, MiniBombsChainOnce) {
    scene().BuildBoard({"2 2 2 2 2 2 2 2 2 2 2", "5 5 5 5 5 5 5 5 5 5"});
    puzzle::ArcadeRezedosMode* mode = scene().CreateMode();
    at(0, 3)->SetIsMiniBomb(true);
    at(0, 1)->SetIsMiniBomb(true);
    mode->RemoveBall(at(0, 4), nullptr, nullptr, nullptr, nullptr, false, -1);
    EXPECT_EQ(scene().Records().miniBombBlasts, 2);
    for (int col = 0; col <= 4; ++col) EXPECT_EQ(scene().ColourAt(0, col), 0) << "row 0, column " << col;
    for (int col = 0; col <= 3; ++col) EXPECT_EQ(scene().ColourAt(1, col), 0) << "row 1, column " << col;
    EXPECT_EQ(scene().ColourAt(0, 5), 2);
    EXPECT_EQ(scene().ColourAt(1, 4), 5);
    EXPECT_FALSE(at(0, 1)->GetIsMiniBomb());
    EXPECT_FALSE(at(0, 3)->GetIsMiniBomb());
}

}  // namespace
