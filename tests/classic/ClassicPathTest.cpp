#include <gtest/gtest.h>

#include "board/RezedosAlgorithm.h"
#include "board/SharedMembers.h"
#include "classic/ArcadeRezedosMode.h"
#include "classic/Ball.h"
#include "classic/ClassicBoardFixture.h"
#include "classic/ClassicTestBoard.h"
#include "classic/RezedosAlgorithm.h"
#include "classic/SharedMembers.h"

namespace {

class ClassicPathTest : public ClassicBoardFixture {
protected:
    classic::SharedMembers* m() { return classic::SharedMembers::getInstance(); }
    // One segment from `start` at `angle`, the last free cell reset.
    eng::Vec2 walk(double angle, const eng::Vec2& start) {
        m()->lastFreeColumn = 0;
        m()->lastFreeRow = 0;
        m()->wallHit = false;
        algorithm.CreateDeltas(angle, start);
        return algorithm.CalculateMove(&board());
    }
    classic::RezedosAlgorithm algorithm;
};

// The classic walls stand D / 3 beyond the outer centres (the puzzle's D / 6), and its rows are
// read with the full D (the puzzle's 0.85 D).
TEST_F(ClassicPathTest, WallsAndRowsBesidePuzzle) {
    board().BuildBoard({});
    const float d = ClassicTestBoard::kDiameter;
    const eng::Vec2 wall = walk(80.0, eng::Vec2(200.f, 100.f));
    EXPECT_TRUE(m()->wallHit);
    EXPECT_GE(wall.x, m()->rightBound + d / 3);
    EXPECT_LT(wall.x, m()->rightBound + d / 3 + 6.f);
    const eng::Vec2 left = walk(-80.0, eng::Vec2(100.f, 100.f));
    EXPECT_TRUE(m()->wallHit);
    EXPECT_LE(left.x, m()->leftBound - d / 3);

    // Near the bottom the bubble rests in the cell of its point, read with the full D: row 23
    // for y = 26 (the puzzle's 0.85 D pitch reads row 28 there).
    puzzle::SharedMembers* puzzleShared = puzzle::SharedMembers::getInstance();
    puzzleShared->ballSize = d;
    puzzleShared->boardTopY = ClassicTestBoard::kTopY;
    puzzleShared->boardLeftX = ClassicTestBoard::kLeftX;
    puzzleShared->columnsCount = ClassicTestBoard::kColumns;
    int row = 0, column = 0;
    puzzle::RezedosAlgorithm::CellOfPoint(138.f, 26.f, row, column);
    EXPECT_EQ(row, 28);
    walk(0.0, eng::Vec2(138.f, 20.f));
    EXPECT_FALSE(m()->wallHit);
    EXPECT_EQ(m()->landingRow, 23.f);
}

TEST_F(ClassicPathTest, RestingCells) {
    ClassicTestBoard& b = board();
    b.BuildBoard({"1 1 1 1 1 1 1 1 1 1 1"});
    // Straight up: under the ball above, in the start's column.
    walk(0.0, eng::Vec2(138.f, 100.f));
    EXPECT_FALSE(m()->wallHit);
    EXPECT_EQ(m()->landingRow, 1.f);
    EXPECT_EQ(m()->landingColumn, 5.f);
    EXPECT_EQ(m()->landingPosition, b.GetBallPosAt(1, 5));

    // Past an empty top: row 0 with the returned y at the top.
    b.BallAt(0, 5)->SetColor(0);
    const eng::Vec2 top = walk(0.0, eng::Vec2(132.f, 100.f));
    EXPECT_EQ(m()->landingRow, 0.f);
    EXPECT_EQ(top.y, ClassicTestBoard::kTopY);

    // Into a taken cell on the first step: the reset last free cell (0, 0).
    walk(0.0, b.GetBallPosAt(0, 3) - eng::Vec2(0.f, 6.f));
    EXPECT_EQ(m()->landingRow, 0.f);
    EXPECT_EQ(m()->landingColumn, 0.f);
}

// A walk that never gets anywhere (no step) stops at the step cap, in the last free cell: the one
// it stands in.
TEST_F(ClassicPathTest, StepCapRestsInTheLastFreeCell) {
    board().BuildBoard({});
    m()->flightDx = 0.0;
    m()->flightDy = 0.0;
    m()->flightX = 138.f;
    m()->flightY = 300.f;
    algorithm.CalculateMove(&board());
    EXPECT_EQ(m()->landingRow, 12.f);
    EXPECT_EQ(m()->landingColumn, 5.f);
}

// The board moves down by a row: row 0 shows up again in row 1, the ice stays in its old cell,
// and the turn goes on when the push ends.
TEST_F(ClassicPathTest, MoveRowDownShiftsColoursNotStates) {
    ClassicTestBoard& b = board();
    b.BuildBoard({"1 2i 3", "4 4 4"});
    classic::ArcadeRezedosMode* mode = b.CreateMode(5);
    const int turns = b.Records().turnEnded;
    mode->MoveRowDown(1);
    EXPECT_EQ(b.ColourAt(1, 1), 2);
    EXPECT_EQ(b.ColourAt(2, 0), 4);
    EXPECT_EQ(b.BallAt(1, 1)->GetIceLevel(), 0) << "special state is not carried down";
    settle(1.f);
    EXPECT_EQ(b.Records().turnEnded, turns + 1);
}

}  // namespace
