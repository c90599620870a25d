#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace puzzle {

class Ball;
class BoardProtocol;

// The shot path: walks a shot's straight line from the cannon in steps of 6 units (in the bubbles
// node's space), reports each wall or ceiling bounce, and picks the cell where the bubble lands.
//
// The class has no state: every working value lives in puzzle::SharedMembers (pathX/pathY the
// moving point, pathDx/pathDy the step, lastFreeRow/lastFreeCol, landingRow/landingCol and
// landingX/landingY, wallHit, topHit, belowCannon, turretStop with turretRow/turretCol), so a walk
// resumes after a bounce. The board geometry (ballSize D, boardLeftX, boardRightX, boardTopY,
// columnsCount) comes from there too.
//
// Cell of a point (x, y): row r = (int)((top - (D/2 + y)) / (0.85 D) + 0.5); column
// c = (int)((x - left - s) / D + 0.5) with s = D/2 on odd rows; negatives become 0 and c is at
// most columns - 1. It is not the inverse of the cell centre (BoardProtocol::GetBallPosAt): the
// centre of a cell of row r >= 1 reads as row r - 1.
//
// Borrowed: the board and the shot bubble. Threading: game thread only.
class RezedosAlgorithm {
public:
    // Angle in degrees, 0 straight up, positive to the right; t = tan(angle). The step: 0 < angle
    // < 45 or -45 < angle <= 0: (6t, -6); angle >= 45: (6, -6/t); angle <= -45: (-6, 6/t). A
    // step adds dx to x and subtracts dy from y, so the shot always rises. Stores P = start. A
    // non-finite angle counts as 0 (logged).
    void CreateDeltas(float angle, const eng::Vec2& start);

    // Walks from P until a bounce (wallHit or topHit set; P is returned where it hit) or a landing
    // (landing cell and centre stored, both bounce flags cleared; P is returned, with y = top when
    // the landing row is 0). `shotBall`, when given, is the bubble on the cannon: with turrets on
    // the board, a turret of its colour stops the shot when the shot enters a free cell within the
    // turret's radius (turretStop set, the turret's cell remembered, the landing cell that free
    // cell). Without it turrets do nothing.
    eng::Vec2 CalculateMove(BoardProtocol* board, const Ball* shotBall);

    // The whole path of a shot as the game mode builds it: clears the flags and sets the last free
    // cell to (0, 0), appends `start`, CreateDeltas(angle, start), then calls CalculateMove and
    // appends its point, negating dx after a wall bounce and dy after a ceiling bounce, until the
    // shot lands; appends the landing cell's centre last. At most kMaxBounces bounces are followed
    // (an angle near +-90 degrees barely rises); then the shot lands in the last free cell.
    std::vector<eng::Vec2> CalculatePath(BoardProtocol* board, const Ball* shotBall, float angle,
                                         const eng::Vec2& start);
    // The same into `path` (emptied first), so a caller that keeps the vector (the guide, redrawn
    // at every touch move) reuses its capacity.
    void CalculatePath(BoardProtocol* board, const Ball* shotBall, float angle, const eng::Vec2& start,
                       std::vector<eng::Vec2>& path);

    // The cell of a point, as (row, column).
    static void CellOfPoint(float x, float y, int& row, int& col);

    static constexpr int kMaxBounces = 64;
    // Steps of one CalculateMove call at most before the shot lands in the last free cell (a walk
    // that does not move, as without CreateDeltas, would never end).
    static constexpr int kMaxSteps = 100000;

private:
    // Stores the landing cell and its centre and clears the bounce flags; returns P (y = top on
    // row 0).
    eng::Vec2 land(BoardProtocol* board, int row, int col);
};

}  // namespace puzzle
