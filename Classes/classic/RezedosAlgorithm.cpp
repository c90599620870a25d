/*
 * Traces a shot's path without moving any sprite. CreateDeltas must run first to seed the flight
 * position and step; CalculateMove then advances them until a wall or a resting cell ends the
 * call, and rest records the landing. Position, step and last free cell stay in SharedMembers
 * between calls, so a bounced shot resumes where it stopped, and two traces cannot be interleaved.
 */
#include "classic/RezedosAlgorithm.h"

#include <algorithm>

#include "board/CellGeometry.h"
#include "board/TrackableSprite.h"
#include "classic/Ball.h"
#include "classic/BoardProtocol.h"
#include "classic/SharedMembers.h"
#include "engine/base/Log.h"

namespace classic {
namespace {

constexpr const char* kModule = "classic";

// (int)value, truncating toward zero; values far outside the board read as the nearest bound.
int truncate(double value) {
    // The negated comparison also catches NaN, which fails every ordering test; casting NaN or an
    // out-of-range double to int would be undefined.
    if (!(value > -1e9))
        return -1000000000;
    if (!(value < 1e9))
        return 1000000000;
    return static_cast<int>(value);
}

// True when the ball at the cell exists, is coloured and its sprite is closer than the reach.
bool touches(BoardProtocol* board, int row, int column, float x, float y, double reach2) {
    const Ball* ball = board->GetRezedoAtIndex(row, column);
    if (!ball || !ball->GetSprite() || ball->GetColor() < 1)
        return false;
    const eng::Vec2 at = ball->GetSprite()->getPosition();
    const double dx = static_cast<double>(x) - at.x;
    const double dy = static_cast<double>(y) - at.y;
    // Squared distances avoid a root. With a ball size of 40 the reach is 28 and reach2 is 784, so
    // offsets of 20 and 19 (761) touch; a distance of exactly 28 does not.
    return reach2 > dx * dx + dy * dy;
}

}  // namespace

void RezedosAlgorithm::CreateDeltas(double angle, const eng::Vec2& start) {
    SharedMembers* m = SharedMembers::getInstance();
    const ShotStep step = StepForAngle(angle);
    m->flightDx = step.dx;
    m->flightDy = step.dy;
    m->flightX = start.x;
    m->flightY = start.y;
}

eng::Vec2 RezedosAlgorithm::rest(BoardProtocol* board, int row, int column) {
    SharedMembers* m = SharedMembers::getInstance();
    // When the cell has no ball or no sprite, landingPosition keeps its previous value.
    if (const Ball* ball = board->GetRezedoAtIndex(row, column); ball && ball->GetSprite())
        m->landingPosition = ball->GetSprite()->getPosition();
    m->wallHit = false;
    m->landingRow = static_cast<float>(row);
    m->landingColumn = static_cast<float>(column);
    return eng::Vec2(m->flightX, row == 0 ? static_cast<float>(m->top) : m->flightY);
}

eng::Vec2 RezedosAlgorithm::CalculateMove(BoardProtocol* board, bool /*flag*/) {
    SharedMembers* m = SharedMembers::getInstance();
    const double d = m->ballSize;
    // Stops a zero, negative or NaN size before the divisions by d below.
    if (!(d > 0.0)) {
        ENG_LOGW(kModule, "no cell size is set; the shot rests in the last free cell");
        return rest(board, m->lastFreeRow, m->lastFreeColumn);
    }
    const float reach = 0.7f * m->ballSize;
    const double reach2 = static_cast<double>(reach) * reach;
    for (int steps = 0; steps < kMaxSteps; ++steps) {
        m->flightX = static_cast<float>(m->flightX + m->flightDx);
        m->flightY = static_cast<float>(m->flightY - m->flightDy);
        const double x = m->flightX;
        const double y = m->flightY;
        // The centre may pass a bound by up to a third of a cell. Once the caller flips dx, the
        // next step undoes the horizontal overshoot, so the same wall is not hit twice in a row.
        if (m->rightBound + d / 3 <= x || x <= m->leftBound - d / 3) {
            m->wallHit = true;
            return eng::Vec2(m->flightX, m->flightY);
        }
        // With top 480, d 48 and y 400 this is (480 - 424) / 48 + 0.5 = 1.67, so row 1. That row
        // is odd and shifts by 24: x 100 with left bound 0 gives 76 / 48 + 0.5 = 2.08, so column
        // 2.
        const int r0 = truncate((m->top - (y + d / 2)) / d + 0.5);
        const int row = std::max(r0, 0);
        const double shift = r0 % 2 != 0 ? d / 2 : 0.0;
        const int column =
            std::min(std::max(truncate((x - m->leftBound - shift) / d + 0.5), 0), m->columnsCount - 1);

        if (y - d / 2 <= d)
            return rest(board, row, column);
        if (const Ball* taken = board->GetRezedoAtIndex(row, column); taken && taken->GetColor() >= 1)
            return rest(board, m->lastFreeRow, m->lastFreeColumn);
        if (r0 >= 1 && touches(board, row - 1, column, m->flightX, m->flightY, reach2))
            return rest(board, row, column);
        if (row % 2 != 0) {
            if (column - 1 >= 0 && touches(board, row - 1, column - 1, m->flightX, m->flightY, reach2))
                return rest(board, row, column);
        } else if (r0 < 1) {
            // Row 0 has no row above it to touch, so reaching it ends the flight.
            return rest(board, 0, column);
        } else if (touches(board, row - 1, column, m->flightX, m->flightY, reach2)) {
            return rest(board, row, column);
        }
        // Recorded after the tests above have failed, so this cell is free and a later step into a
        // taken cell can fall back to it.
        m->lastFreeColumn = column;
        m->lastFreeRow = row;
    }
    ENG_LOGW(kModule, "the shot did not rest within %d steps; it stays in the last free cell", kMaxSteps);
    return rest(board, m->lastFreeRow, m->lastFreeColumn);
}

}  // namespace classic
