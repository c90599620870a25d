#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/TrackableSprite.h"
#include "classic/ArcadeRezedosMode.h"
#include "classic/Ball.h"
#include "classic/BallRope.h"
#include "classic/BallRopeManager.h"
#include "classic/ClassicBoardFixture.h"
#include "classic/ClassicTestBoard.h"
#include "classic/SharedMembers.h"

namespace {

using classic::Ball;
using Ends = std::vector<std::pair<bool, int>>;

class ClassicArcadeTest : public ClassicBoardFixture {};

TEST_F(ClassicArcadeTest, GoalTable) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int goal;
        int moves;
        int my, next;
        bool won;
    } cases[] = {
        {"score, two colours left", {"1 2 1 2"}, 0, 5, 1, 2, true},
        {"score reached, 3 moves left", {"1 2 3"}, 0, 3, 1, 2, false},
        {"score reached, no moves left", {"1 2 3"}, 0, 0, 1, 2, true},
        {"clear, stones only", {"7 7"}, 1, 5, 1, 2, true},
        {"clear, a colour left", {"7 3"}, 1, 5, 1, 2, false},
        {"ice, none", {"1 2"}, 2, 5, 1, 2, true},
        {"ice, one", {"1i 2"}, 2, 5, 1, 2, false},
        {"target, only on the cannon", {"4 4 1"}, 3, 5, 4, 4, true},
        {"target, one on the board", {"4 4 1"}, 3, 5, 4, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClassicTestBoard& b = board();
        b.BuildBoard(c.rows, c.goal);
        b.Level().targetColor = 4;
        classic::ArcadeRezedosMode* mode = b.CreateMode(c.moves);
        b.SetCannonColours(c.my, c.next);
        EXPECT_EQ(mode->CheckWin(false), c.won);
        EXPECT_TRUE(b.Records().gameEnds.empty()) << "no report without asking";
        TearDown();
        SetUp();
    }
}

// Out of moves is one loss: reported once, and no shot after it, so the moves stop at 0.
TEST_F(ClassicArcadeTest, LastMoveLosesOnceAndBlocksShots) {
    ClassicTestBoard& b = board();
    b.BuildBoard({"1 2 1 2 1 2 1 2 1 2 1"});
    classic::ArcadeRezedosMode* mode = b.CreateMode(1);
    b.SetCannonColours(3, 3);
    settle(0.5f);
    ASSERT_TRUE(b.Shoot(0.f));
    settle(2.f);
    EXPECT_EQ(b.Records().gameEnds, (Ends{{false, 2}}));
    EXPECT_FALSE(b.Shoot(0.f));
    settle(2.f);
    EXPECT_EQ(mode->GetCurrentMoves(), 0);
    EXPECT_EQ(b.Records().gameEnds.size(), 1u);
}

// A ball in row index 5 hanging on a rope with one loose end of half count 4 reaches row 10.
TEST_F(ClassicArcadeTest, RopeWithOneLooseEndReachesItsLengthBelow) {
    ClassicTestBoard& b = board();
    b.EnableWorld();
    b.BuildBoard({"", "", "", "", "", ". . . 1 . . 2"});
    classic::ArcadeRezedosMode* mode = b.CreateMode(5);
    b.AddRope(5, 3, 5, 6);
    EXPECT_EQ(mode->CheckIfLowInitRows(), (std::pair<int, int>{6, 6}));
    Ball* loose = b.BallAt(5, 6);
    b.GetRopeManager()->BallShouldFall(loose);
    loose->SetColor(0);
    EXPECT_EQ(mode->CheckIfLowInitRows(), (std::pair<int, int>{10, 6}));
}

TEST_F(ClassicArcadeTest, BonusStepThreeTakesOneUnitOfTheBudget) {
    ClassicTestBoard& b = board();
    b.BuildBoard({"1"});
    b.Level().levelKind = 1;
    b.Level().timeLimit = 60;
    classic::ArcadeRezedosMode* mode = b.CreateMode(0);
    mode->SetCurrentTime(57);
    mode->OnWin(3);
    EXPECT_EQ(mode->GetCurrentTime(), 60);
    b.Level().levelKind = 0;
    mode->SetCurrentMoves(0);
    mode->OnWin(3);
    EXPECT_EQ(mode->GetCurrentMoves(), 0) << "never below 0";
}

// New rows with a two-colour percent of 50 on 11 columns: 11 of 22 balls two-coloured, each
// with two distinct colours.
TEST_F(ClassicArcadeTest, RefillMakesTwoColouredBallsOfDistinctColours) {
    ClassicTestBoard& b = board();
    b.BuildBoard({"", "", "1 2 3 4"});
    b.Level().twoColorPercent = 50;
    classic::ArcadeRezedosMode* mode = b.CreateMode(5);
    mode->SetNewRows(2);
    int twoColoured = 0;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < ClassicTestBoard::kColumns; ++c) {
            const Ball* ball = b.BallAt(r, c);
            EXPECT_GE(ball->GetColor(), 1);
            if (ball->GetSecondaryColor() == 0)
                continue;
            ++twoColoured;
            EXPECT_NE(ball->GetSecondaryColor(), ball->GetColor());
        }
    }
    EXPECT_EQ(twoColoured, 11);
}

// Two bombs at a win: each blasts once, 0.7 s apart, then the sequence goes on to step 1 (and,
// with no moves left, ends the bonus).
TEST_F(ClassicArcadeTest, WinBonusBlastsEachBombOnce) {
    ClassicTestBoard& b = board();
    b.BuildBoard({"1b 2 2 2 2 2 2 2 2 2 3b", "4 4 4 4 4 4 4 4 4 4 4"}, 2);
    b.Level().SetScorePerPop(10);
    classic::ArcadeRezedosMode* mode = b.CreateMode(0);
    ASSERT_TRUE(mode->CheckWin(true));
    ASSERT_EQ(b.Records().gameEnds, (Ends{{true, 0}}));
    const size_t scored = b.Records().scores.size();
    mode->OnWin(0);
    settle(0.65f);
    EXPECT_EQ(b.GetBombRezedos().size(), 2u);
    settle(0.1f);
    EXPECT_EQ(b.GetBombRezedos().size(), 1u);
    EXPECT_EQ(b.ColourAt(0, 0), 0);
    EXPECT_EQ(b.ColourAt(0, 10), 3);
    settle(0.7f);
    EXPECT_TRUE(b.GetBombRezedos().empty());
    EXPECT_EQ(b.ColourAt(0, 10), 0);
    // Each blast is one score entry at pop index 0: the corner bomb takes 3 balls, the other 4.
    std::vector<int> blasts;
    for (size_t i = scored; i < b.Records().scores.size(); ++i) blasts.push_back(b.Records().scores[i].first);
    EXPECT_EQ(blasts, (std::vector<int>{30, 40}));
    EXPECT_EQ(b.Records().gameEnds, (Ends{{true, 0}, {true, 0}})) << "the bonus ends: no moves were left";
}

// Rows dropped by the mode fall with points when asked, free their ropes, and call back once the
// last fall has ended.
TEST_F(ClassicArcadeTest, PopRowsDropsWithOptionalPointsAndCallsBackAtTheEnd) {
    ClassicTestBoard& b = board();
    b.EnableWorld();
    b.BuildBoard({"1 2", "3", "4 4 4"});
    b.Level().SetScorePerFall(100);
    classic::ArcadeRezedosMode* mode = b.CreateMode(5);
    b.AddRope(0, 0, 2, 2);
    int done = 0;
    mode->popRows(
        2, [&done]() { ++done; }, true);
    EXPECT_EQ(b.Records().scores.size(), 3u);
    EXPECT_EQ(mode->GetScore(), 300);
    EXPECT_EQ(b.ColourAt(0, 0), 0);
    EXPECT_EQ(b.ColourAt(2, 0), 4) << "rows below stay";
    EXPECT_EQ(b.GetRopeManager()->GetRopesForBall(b.BallAt(2, 2)),
              (std::vector<classic::BallRope*>{nullptr}));
    settle(9.f);
    EXPECT_EQ(done, 0);
    settle(5.f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(b.Records().released.size(), 3u);
    int nothing = 0;
    mode->popRows(
        0, [&nothing]() { ++nothing; }, true);
    EXPECT_EQ(nothing, 1) << "nothing to drop: at once";
}

}  // namespace
