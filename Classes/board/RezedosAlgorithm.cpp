/*
 * Traces a shot over the hex board by moving a point in small steps until it bounces or lands.
 * CalculatePath resets the shared state, sets the step and calls CalculateMove once per straight
 * leg; each leg resumes from the point the last one left in SharedMembers. The wallHit and topHit
 * flags carry the outcome back: one set means turn and walk on, both clear means landed, which is
 * how land ends the loop. As that state is one shared instance, a new path overwrites the landing
 * results of the one before.
 */
#include "board/RezedosAlgorithm.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "board/CellGeometry.h"
#include "board/HexGrid.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace puzzle {
namespace {

constexpr const char* kModule = "path";
// The row pitch and the reach of a bubble above, as single-precision values widened in double
// arithmetic (0.8500000238 and 0.6999999881).
constexpr float kRowPitch = 0.85f;
constexpr float kReach = 0.7f;

// (int)value, truncating toward zero; a value outside the int range (or not a number, as with an
// unset bubble size) reads as the nearest end, or 0.
int truncate(double value) {
    // The range test comes first because casting an out-of-range double to int is undefined. NaN
    // fails this test and both sign tests below, so it gives 0.
    if (!(value > INT_MIN && value < INT_MAX))
        return value > 0 ? INT_MAX : (value < 0 ? INT_MIN : 0);
    return static_cast<int>(value);
}

// The bubble at a cell with a colour, or null.
const Ball* colouredAt(const BoardGrid& grid, int row, int col) {
    const Ball* ball = grid.at(row, col);
    // A bubble without a colour counts as free space, so the shot passes through its cell.
    return ball && ball->GetColor() > COLOR_NONE ? ball : nullptr;
}

// True when `ball` lies within the reach of a bubble above (P's squared distance to its sprite).
bool withinReach(const Ball* ball, float x, float y, double diameter) {
    const eng::Vec2 centre = ball->GetSprite()->getPosition();
    const double dx = x - centre.x;
    const double dy = y - centre.y;
    const double reach = kReach * diameter;
    // Comparing squares avoids a square root. With a diameter of 40 the reach is 28, so a squared
    // distance below about 784 touches.
    return dx * dx + dy * dy < reach * reach;
}

}  // namespace

void RezedosAlgorithm::CellOfPoint(float x, float y, int& row, int& col) {
    const SharedMembers* m = SharedMembers::getInstance();
    const double diameter = m->ballSize;
    const float left = m->boardLeftX;
    const double top = m->boardTopY;
    // With top 800 and diameter 40, y = 780 gives 0 + 0.5, row 0, and y = 746 gives about 1 + 0.5,
    // row 1. The row has no upper limit here.
    row = truncate((top - (diameter / 2 + y)) / (kRowPitch * diameter) + 0.5);
    if (row < 0)
        row = 0;
    // The row must be final before its parity picks the shift. With left 0 and diameter 40, x = 70
    // gives column 2 on an even row (2.25) but column 1 on an odd one (1.75).
    const double shift = (row & 1) ? diameter / 2 : 0.0;
    col = truncate((x - left - shift) / diameter + 0.5);
    if (col < 0)
        col = 0;
    col = std::min(col, m->columnsCount - 1);
}

void RezedosAlgorithm::CreateDeltas(float angle, const eng::Vec2& start) {
    SharedMembers* m = SharedMembers::getInstance();
    // A NaN step would spread into every later position of the point.
    if (!std::isfinite(angle)) {
        ENG_LOGW(kModule, "the shot angle is not a number; shooting straight up");
        angle = 0.f;
    }
    const ShotStep step = StepForAngle(angle);
    m->pathDx = step.dx;
    m->pathDy = step.dy;
    m->pathX = start.x;
    m->pathY = start.y;
}

eng::Vec2 RezedosAlgorithm::land(BoardProtocol* board, int row, int col) {
    SharedMembers* m = SharedMembers::getInstance();
    m->landingRow = static_cast<float>(row);
    m->landingCol = static_cast<float>(col);
    const eng::Vec2 centre = board->GetBallPosAt(row, col);
    m->landingX = centre.x;
    m->landingY = centre.y;
    // Clearing both flags tells CalculatePath that the shot has landed.
    m->wallHit = false;
    m->topHit = false;
    // On row 0 the drawn line is carried up to the ceiling before it turns to the cell centre.
    return eng::Vec2(m->pathX, row == 0 ? static_cast<float>(m->boardTopY) : m->pathY);
}

eng::Vec2 RezedosAlgorithm::CalculateMove(BoardProtocol* board, const Ball* shotBall) {
    SharedMembers* m = SharedMembers::getInstance();
    m->turretStop = false;
    // Both pairs start equal, so turrets are not tested until a first free cell below row 0 has
    // been recorded. Afterwards the checked pair limits the test to once per cell entered, not
    // once per step.
    int refRow = -1, refCol = -1;
    int checkedRow = -1, checkedCol = -1;
    const double diameter = m->ballSize;
    eng::Node* bubbles = board->GetRezedosNode();
    const bool turrets = shotBall && !board->GetTurretRezedos().empty();
    const BoardGrid& grid = board->GetRezedos();
    // Nothing moves the board during a walk: its placement and the cannon in its space are taken
    // once, not converted again at every step.
    const eng::AffineTransform toWorld =
        bubbles ? bubbles->getNodeToWorldTransform() : eng::AffineTransform::identity();
    const eng::Vec2 cannon =
        bubbles ? toWorld.inverse().apply(board->GetCannonPosition()) : board->GetCannonPosition();

    for (int steps = 0; steps < kMaxSteps; ++steps) {
        m->pathX += m->pathDx;
        m->pathY -= m->pathDy;
        const eng::Vec2 point(m->pathX, m->pathY);

        // The point may overshoot a wall by a sixth of a diameter, 7 units for a diameter of 42.
        // Reversing dx takes back the last sideways move, so the next leg does not hit the same
        // wall at once.
        if (m->pathX >= m->boardRightX + diameter / 6 || m->pathX <= m->boardLeftX - diameter / 6) {
            m->wallHit = true;
            return point;
        }
        if (toWorld.apply(point).y >= m->boardTopY + diameter) {
            m->topHit = true;
            return point;
        }

        int row = 0, col = 0;
        CellOfPoint(m->pathX, m->pathY, row, col);

        if (cannon.y > m->pathY) {
            // The shot came back down past the cannon: it stays in the last free cell.
            m->belowCannon = true;
            return land(board, m->lastFreeRow, m->lastFreeCol);
        }

        // The cell tested is the free one recorded by an earlier step, not the one just computed,
        // so a turret stop lands in a cell already known to be free.
        if (turrets && (refRow != checkedRow || refCol != checkedCol)) {
            const std::vector<Ball*> turretList = board->GetTurretRezedos();
            for (const Ball* turret : turretList) {
                if (turret->GetTurretRadius() < 1 || turret->GetColor() != shotBall->GetColor())
                    continue;
                const auto cells = HexGrid::ringCells(turret->row, turret->col, turret->GetTurretRadius());
                const bool inRange =
                    std::find(cells.begin(), cells.end(), std::make_pair(refRow, refCol)) != cells.end();
                // There is no early exit: when several turrets match, the last in the list is the
                // one remembered.
                if (turret->GetBinaryStone() != 2 && inRange) {
                    m->turretStop = true;
                    m->turretRow = static_cast<float>(turret->row);
                    m->turretCol = static_cast<float>(turret->col);
                }
            }
            checkedRow = refRow;
            checkedCol = refCol;
            if (m->turretStop)
                return land(board, refRow, refCol);
        }

        // The current cell is taken, so the shot falls back to the free cell it came from.
        if (colouredAt(grid, row, col))
            return land(board, m->lastFreeRow, m->lastFreeCol);

        if (row >= 1) {
            const Ball* above = colouredAt(grid, row - 1, col);
            const Ball* aboveLeft = (row & 1) && col >= 1 ? colouredAt(grid, row - 1, col - 1) : nullptr;
            // Contact is judged by distance, so the shot can stop in a free cell before its point
            // enters an occupied one.
            if ((above && withinReach(above, m->pathX, m->pathY, diameter)) ||
                (aboveLeft && withinReach(aboveLeft, m->pathX, m->pathY, diameter)))
                return land(board, row, col);
            m->lastFreeRow = row;
            m->lastFreeCol = col;
            refRow = row;
            refCol = col;
            continue;
        }
        // A free cell in row 0 needs no neighbour to hold the bubble, so the shot lands there.
        return land(board, 0, col);
    }
    ENG_LOGW(kModule, "the shot did not stop within %d steps; it stays in the last free cell", kMaxSteps);
    return land(board, m->lastFreeRow, m->lastFreeCol);
}

std::vector<eng::Vec2> RezedosAlgorithm::CalculatePath(BoardProtocol* board, const Ball* shotBall,
                                                       float angle, const eng::Vec2& start) {
    std::vector<eng::Vec2> path;
    CalculatePath(board, shotBall, angle, start, path);
    return path;
}

void RezedosAlgorithm::CalculatePath(BoardProtocol* board, const Ball* shotBall, float angle,
                                     const eng::Vec2& start, std::vector<eng::Vec2>& path) {
    SharedMembers* m = SharedMembers::getInstance();
    // The turretStop flag is not reset here because CalculateMove clears it at the start of each
    // leg.
    m->wallHit = false;
    m->topHit = false;
    m->belowCannon = false;
    m->lastFreeRow = 0;
    m->lastFreeCol = 0;
    path.clear();
    path.push_back(start);
    CreateDeltas(angle, start);
    for (int bounces = 0;; ++bounces) {
        // The count starts at 0 with the first leg, so 64 bounces allow 65 legs before this stops
        // the loop.
        if (bounces > kMaxBounces) {
            ENG_LOGW(kModule, "the shot bounced more than %d times; it stays in the last free cell",
                     kMaxBounces);
            path.push_back(land(board, m->lastFreeRow, m->lastFreeCol));
            break;
        }
        if (m->wallHit) {
            m->pathDx = -m->pathDx;
            m->wallHit = false;
        }
        if (m->topHit) {
            m->pathDy = -m->pathDy;
            m->topHit = false;
        }
        path.push_back(CalculateMove(board, shotBall));
        if (!m->wallHit && !m->topHit)
            break;
    }
    // A finished path therefore has at least three points: the start, the stopping point and the
    // cell centre.
    path.emplace_back(m->landingX, m->landingY);
}

}  // namespace puzzle
