#pragma once

#include "engine/base/Geometry.h"

namespace classic {

class BoardProtocol;

// The classic shot path: walks a fired bubble in steps of 6 units from the cannon along the aim,
// returns each point where it reaches a side wall, and stops at the cell where it comes to rest.
// Every working value lives in classic::SharedMembers (flight position and step, wall hit, last
// free cell, landing cell and position, geometry); the object has no state.
//
// Cell of a point (x, y): row r0 = (int)((top - (y + D/2)) / D + 0.5) (the full D, not the grid's
// 0.85 D pitch), column (int)((x - left - (D/2 on odd r0)) / D + 0.5), both at least 0 and the
// column at most columns - 1. The bubble rests within 1.5 D of the screen's bottom, in the last
// free cell when it enters a taken one, or in its cell when it touches (closer than 0.7 D to the
// sprite of) a ball above.
//
// The board is borrowed. Game thread only.
class RezedosAlgorithm {
public:
    virtual ~RezedosAlgorithm() = default;

    // Walks until a wall (wall hit set; the caller negates dx and calls again from the returned
    // point) or a rest (wall hit clear; landing cell and position stored; returns (x, top) on row
    // 0, else (x, y)). After kMaxSteps steps, or with no cell size, the bubble rests in the last
    // free cell (logged). The flag has no effect.
    virtual eng::Vec2 CalculateMove(BoardProtocol* board, bool flag = false);
    // Flight position := start; the step for `angle` degrees (0 up, positive right).
    virtual void CreateDeltas(double angle, const eng::Vec2& start);

    static constexpr int kMaxSteps = 100000;

private:
    eng::Vec2 rest(BoardProtocol* board, int row, int column);
};

}  // namespace classic
