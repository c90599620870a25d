#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "classic/ArcadeRezedosMode.h"
#include "classic/Ball.h"
#include "classic/BallRopeManager.h"
#include "classic/ClassicBoardFixture.h"
#include "classic/ClassicTestBoard.h"

namespace {

using Ends = std::vector<std::pair<bool, int>>;

class ClassicGameTest : public ClassicBoardFixture {
protected:
    // A seeded moves level of colours 1-4 over 6 rows, clear the board, with an iced ball and a
    // rope, on a board whose world is stepped every frame.
    classic::ArcadeRezedosMode* seededGame(unsigned seed, int moves) {
        ClassicTestBoard& b = board();
        b.EnableWorld();
        ClassicRandomLevelInitializer& level = b.Level();
        for (int colour = 1; colour <= 4; ++colour) level.addColor(colour + 1);
        level.SetInitRows(6);
        level.levelKind = 0;
        level.goal = 1;
        level.SetScorePerPop(10);
        level.SetScorePerFall(100);
        level.setIceLevelAt(1, 4, 3);
        b.BuildSeeded(seed);
        classic::ArcadeRezedosMode* mode = b.CreateMode(moves);
        b.AddRope(5, 2, 5, 5);
        settle(0.5f);
        return mode;
    }
    // Waits for the shot in flight to end (or the game).
    void untilIdle(classic::ArcadeRezedosMode* mode) {
        for (int i = 0; i < 600 && mode->IsBusy() && !mode->IsGameEnded(); ++i) step();
        settle(0.2f);
    }
};

// Shot by shot to the end: one end, no shot after it, and every spare handed back.
TEST_F(ClassicGameTest, SeededGamePlaysToOneEnd) {
    classic::ArcadeRezedosMode* mode = seededGame(7, 30);
    ClassicTestBoard& b = board();
    ASSERT_EQ(b.GetIceRezedos().size(), 1u);
    ASSERT_EQ(b.GetRopeManager()->GetRopes().size(), 1u);
    const float aims[] = {0.f, -35.f, 30.f, -60.f, 55.f, -15.f, 12.f, -80.f, 78.f};
    int shots = 0;
    while (b.Records().gameEnds.empty() && shots < 40) {
        if (b.Shoot(aims[shots % 9]))
            ++shots;
        untilIdle(mode);
        ASSERT_LE(b.Records().gameEnds.size(), 1u);
    }
    ASSERT_EQ(b.Records().gameEnds.size(), 1u);
    EXPECT_LE(shots, 30);
    EXPECT_GE(mode->GetCurrentMoves(), 0);
    EXPECT_EQ(mode->GetCurrentMoves(), 30 - shots);
    const int fired = b.Records().ballFired;
    EXPECT_FALSE(b.Shoot(0.f));
    EXPECT_FALSE(b.Shoot(40.f));
    EXPECT_EQ(b.Records().ballFired, fired);
    settle(75.f);
    EXPECT_EQ(b.Records().gameEnds.size(), 1u);
    EXPECT_EQ(static_cast<int>(b.Records().released.size()), b.Records().spares);
}

TEST_F(ClassicGameTest, OneMoveLosesOnce) {
    classic::ArcadeRezedosMode* mode = seededGame(11, 1);
    ASSERT_TRUE(board().Shoot(10.f));
    untilIdle(mode);
    settle(3.f);
    EXPECT_EQ(board().Records().gameEnds, (Ends{{false, 2}}));
    EXPECT_FALSE(board().Shoot(10.f));
    EXPECT_EQ(mode->GetCurrentMoves(), 0);
}

}  // namespace
