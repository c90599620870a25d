#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "board/Ball.h"
#include "board/BallFixture.h"
#include "board/RezedosAlgorithm.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "engine/scene/Node.h"

namespace {

using puzzle::Ball;
using puzzle::RezedosAlgorithm;

puzzle::SharedMembers* shared() {
    return puzzle::SharedMembers::getInstance();
}

// The fixture's geometry: D = 30, column 0's centre at x = 15, row 0's at y = 600, 11 columns, so
// the last column's centre is at 315 and its edge (the right limit) at 330. The cannon sits under
// column 5 of the even rows (x = 165).
class PathBoard : public TestBoard {
public:
    eng::Vec2 GetCannonPosition() override { return cannon; }

    // A bubble of `colour` at a cell, its sprite at the cell's centre.
    Ball* put(int row, int col, int colour) {
        Ball* ball = GetRezedoAtIndex(row, col, true);
        ball->SetColor(colour);
        ball->GetSprite()->setPosition(GetBallPosAt(row, col));
        return ball;
    }

    eng::Vec2 cannon{165.f, 100.f};
};

class RezedosAlgorithmTest : public BallFixture {
protected:
    void SetUp() override {
        BallFixture::SetUp();
        shared()->boardRightX = 330.f;
    }

    // The path from the cannon, in the bubbles node's space.
    std::vector<eng::Vec2> shoot(float angle, const Ball* shotBall = nullptr) {
        const eng::Vec2 start = board.GetRezedosNode()->convertToNodeSpace(board.cannon);
        return algorithm.CalculatePath(&board, shotBall, angle, start);
    }
    int landingRow() const { return static_cast<int>(shared()->landingRow); }
    int landingCol() const { return static_cast<int>(shared()->landingCol); }

    PathBoard board;
    RezedosAlgorithm algorithm;
};

TEST_F(RezedosAlgorithmTest, StepsByAngle) {
    struct Case {
        float angle;
        double dx, dy;
    };
    const double t30 = std::tan(30 * M_PI / 180), t60 = std::tan(60 * M_PI / 180);
    const Case cases[] = {
        {0.f, 0.0, -6.0},        {30.f, 6 * t30, -6.0}, {45.f, 6.0, -6.0},       {60.f, 6.0, -6 / t60},
        {-30.f, -6 * t30, -6.0}, {-45.f, -6.0, -6.0},   {-60.f, -6.0, -6 / t60},
    };
    for (const Case& c : cases) {
        algorithm.CreateDeltas(c.angle, eng::Vec2(10.f, 20.f));
        EXPECT_NEAR(shared()->pathDx, c.dx, 1e-9) << c.angle;
        EXPECT_NEAR(shared()->pathDy, c.dy, 1e-9) << c.angle;
        EXPECT_EQ(shared()->pathX, 10.f);
        EXPECT_EQ(shared()->pathY, 20.f);
    }
    algorithm.CreateDeltas(NAN, eng::Vec2());
    EXPECT_EQ(shared()->pathDx, 0.0);
    EXPECT_EQ(shared()->pathDy, -6.0);
}

// The cell of a point is not the inverse of the cell centre: a centre reads one row up, and on an
// odd row also one column right (the row above is even).
TEST_F(RezedosAlgorithmTest, TheCellOfACellCentreIsTheCellAboveIt) {
    struct Case {
        int row, col;
        int readRow, readCol;
    };
    const Case cases[] = {
        {0, 0, 0, 0},   {0, 10, 0, 10}, {1, 0, 0, 1}, {1, 4, 0, 5},
        {1, 10, 0, 10},  // clamped to the last column
        {2, 0, 1, 0},   {2, 6, 1, 6},   {5, 3, 4, 4}, {6, 3, 5, 3},
    };
    for (const Case& c : cases) {
        const eng::Vec2 centre = board.GetBallPosAt(c.row, c.col);
        int row = -1, col = -1;
        RezedosAlgorithm::CellOfPoint(centre.x, centre.y, row, col);
        EXPECT_EQ(row, c.readRow) << "(" << c.row << ", " << c.col << ")";
        EXPECT_EQ(col, c.readCol) << "(" << c.row << ", " << c.col << ")";
    }
    // Points left of the grid and above it read as column 0 and row 0.
    int row = -1, col = -1;
    RezedosAlgorithm::CellOfPoint(-100.f, 900.f, row, col);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
}

TEST_F(RezedosAlgorithmTest, TheRowPitchIsTheSinglePrecisionValue) {
    // (600 - (15 + y)) / (0.85 x 30) + 0.5 is exactly 2 for y = 546.75 with a double 0.85; the
    // single-precision 0.85 makes the pitch a little larger and the row 1.
    int row = -1, col = -1;
    RezedosAlgorithm::CellOfPoint(15.f, 546.75f, row, col);
    EXPECT_EQ(row, 1);
}

TEST_F(RezedosAlgorithmTest, ShotsOnAnEmptyBoard) {
    struct Case {
        float angle;
        size_t points;  // start, one per bounce, the end, the landing centre
        int col;
    };
    const Case cases[] = {
        {0.f, 3, 5},                   // straight up: the column under the cannon
        {10.f, 3, 8},                  // up to row 0 before the right wall
        {-10.f, 3, 2}, {20.f, 4, 10},  // off the right wall just below row 0
        {40.f, 4, 3},                  // one bounce off the right wall
        {-40.f, 4, 8},                 // one bounce off the left wall
        {60.f, 5, 10},                 // steep: off the right wall, the left wall, and up to row 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " degrees");
        const std::vector<eng::Vec2> path = shoot(c.angle);
        EXPECT_EQ(path.size(), c.points);
        EXPECT_EQ(landingRow(), 0);
        EXPECT_EQ(landingCol(), c.col);
        EXPECT_FALSE(shared()->wallHit || shared()->topHit);
        // A landing in row 0 reports the top as its y, and the path ends at the landing centre.
        EXPECT_EQ(path[path.size() - 2].y, 600.f);
        EXPECT_EQ(path.back(), board.GetBallPosAt(0, c.col));
        // Every bounce point lies past a wall by at most one step.
        for (size_t i = 1; i + 2 < path.size(); ++i) {
            const float x = path[i].x;
            EXPECT_TRUE((x >= 335.f && x < 341.f) || (x <= 10.f && x > 4.f)) << x;
        }
    }
}

TEST_F(RezedosAlgorithmTest, AWallBounceResumesFromThePointWithTheStepReversed) {
    algorithm.CreateDeltas(40.f, board.cannon);
    const eng::Vec2 bounce = algorithm.CalculateMove(&board, nullptr);
    EXPECT_TRUE(shared()->wallHit);
    EXPECT_GE(bounce.x, 335.f);  // right + D / 6
    EXPECT_EQ(shared()->pathX, bounce.x);

    shared()->pathDx = -shared()->pathDx;
    shared()->wallHit = false;
    algorithm.CalculateMove(&board, nullptr);
    EXPECT_FALSE(shared()->wallHit);
    EXPECT_EQ(landingRow(), 0);
    // The walk went on from the bounce point along the mirrored line.
    const double slope = (shared()->pathX - bounce.x) / (shared()->pathY - bounce.y);
    EXPECT_NEAR(slope, -std::tan(40 * M_PI / 180), 1e-3);
}

TEST_F(RezedosAlgorithmTest, ABubbleInTheWayStopsTheShotInTheLastFreeCell) {
    board.put(3, 5, 1);
    shoot(0.f);
    EXPECT_EQ(landingRow(), 4);
    EXPECT_EQ(landingCol(), 5);
    EXPECT_EQ(shared()->landingX, board.GetBallPosAt(4, 5).x);
    EXPECT_EQ(shared()->landingY, board.GetBallPosAt(4, 5).y);
}

TEST_F(RezedosAlgorithmTest, AnEmptyBubbleIsNoObstacle) {
    board.put(3, 5, 0);
    shoot(0.f);
    EXPECT_EQ(landingRow(), 0);
}

TEST_F(RezedosAlgorithmTest, ABubbleWhoseSpriteHangsLowCatchesAShotPassingItsCell) {
    // Straight up at x = 180 the shot goes through (5, 5) and (4, 6), beside the bubble at (4, 5).
    board.cannon = eng::Vec2(180.f, 100.f);
    Ball* ball = board.put(4, 5, 2);
    shoot(0.f);
    EXPECT_EQ(landingRow(), 0);
    EXPECT_EQ(landingCol(), 6);

    // With its sprite 20 points below its cell centre (recoiling, say) the shot comes within
    // 0.7 D of it while in (5, 5), and stays there.
    const eng::Vec2 centre = board.GetBallPosAt(4, 5);
    ball->GetSprite()->setPosition(eng::Vec2(centre.x, centre.y - 20.f));
    shoot(0.f);
    EXPECT_EQ(landingRow(), 5);
    EXPECT_EQ(landingCol(), 5);
}

TEST_F(RezedosAlgorithmTest, TurretsOfTheShotsColourStopItWithinTheirRange) {
    Ball* turret = board.put(2, 5, 2);
    turret->SetTurretRadius(2);
    Ball* pink = makeBall(2);
    Ball* red = makeBall(6);
    struct Case {
        const Ball* shot;
        int binaryStone;
        int row;
        bool stopped;
    };
    // Within two rings of (2, 5) the free cell (4, 5) stops a pink shot; otherwise the shot goes
    // on to the turret and stays in the cell below it.
    const Case cases[] = {
        {pink, 0, 4, true},  {red, 0, 3, false}, {nullptr, 0, 3, false},
        {pink, 2, 3, false}, {pink, 1, 4, true},
    };
    for (const Case& c : cases) {
        turret->SetBinaryStone(c.binaryStone);
        shoot(0.f, c.shot);
        EXPECT_EQ(landingRow(), c.row) << c.binaryStone;
        EXPECT_EQ(landingCol(), 5);
        EXPECT_EQ(shared()->turretStop, c.stopped);
        if (c.stopped) {
            EXPECT_EQ(shared()->turretRow, 2.f);
            EXPECT_EQ(shared()->turretCol, 5.f);
        }
    }
    pink->release();
    red->release();
}

TEST_F(RezedosAlgorithmTest, WithoutTurretsTheShotBubbleChangesNothing) {
    board.put(3, 7, 4);
    Ball* shot = makeBall(4);
    for (float angle : {-30.f, 0.f, 25.f, 50.f}) {
        shoot(angle);
        const int row = landingRow(), col = landingCol();
        shoot(angle, shot);
        EXPECT_EQ(landingRow(), row) << angle;
        EXPECT_EQ(landingCol(), col) << angle;
    }
    shot->release();
}

TEST_F(RezedosAlgorithmTest, AShotThatComesBackBelowTheCannonStaysInItsLastFreeCell) {
    // The bubbles node sits 100 points up: the ceiling (top + D in world space) is reached at
    // y = 530 in the node, before row 0, and the shot comes back down.
    board.GetRezedosNode()->setPosition(0.f, 100.f);
    board.cannon = eng::Vec2(165.f, 300.f);
    const std::vector<eng::Vec2> path = shoot(0.f);
    EXPECT_TRUE(shared()->belowCannon);
    EXPECT_EQ(path.size(), 4u);
    EXPECT_GE(path[1].y, 530.f);
    EXPECT_LT(path[2].y, 200.f);
    EXPECT_GT(landingRow(), 10);
}

TEST_F(RezedosAlgorithmTest, ANearlyLevelShotStopsBouncingInItsLastFreeCell) {
    // At 89 degrees the shot rises about 6 points per crossing of the board: too many bounces.
    const std::vector<eng::Vec2> path = shoot(89.f);
    EXPECT_EQ(path.size(), static_cast<size_t>(RezedosAlgorithm::kMaxBounces) + 4);
    EXPECT_EQ(landingRow(), shared()->lastFreeRow);
    EXPECT_EQ(landingCol(), shared()->lastFreeCol);
    EXPECT_FALSE(shared()->wallHit);
}

TEST_F(RezedosAlgorithmTest, AnUnstartedWalkStillEnds) {
    shared()->pathDx = 0;
    shared()->pathDy = 0;
    shared()->pathX = 165.f;
    shared()->pathY = 300.f;
    algorithm.CalculateMove(&board, nullptr);
    // It stood in cell (11, 5), which became its last free cell.
    EXPECT_EQ(landingRow(), 11);
    EXPECT_EQ(landingCol(), 5);
}

}  // namespace
