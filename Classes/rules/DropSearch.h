#pragma once

#include <cstdint>
#include <vector>

namespace puzzle {

class Ball;
class BoardGrid;

// The drop test of the game mode (BaseRezedosMode::RemoveAdditional before its effects): which
// bubbles no longer hang. Every bubble's connected flag is cleared, then set on every coloured
// bubble reached from a coloured bubble of row 0 through coloured neighbours; clouds hold what
// hangs below them, unless no neighbour holds a colour other than cloud (such a cloud is
// isolated: not connected, whatever reached it). Every coloured bubble left unconnected falls.
//
// Allocation-free once the buffers fit the grid: the walk's stack, the per-cell states and the
// result grow only when the grid's layout changes.
//
// Owned by the mode; the grid and the bubbles are borrowed for one call. Game thread only.
class DropSearch {
public:
    // The whole test; the falling bubbles in row-major order (top rows first, as the drop sorts
    // them). The result stays valid until the next call.
    const std::vector<Ball*>& Run(const BoardGrid& grid, const std::vector<Ball*>& clouds);
    // BaseRezedosMode::RemoveAdditionalCalc: from a coloured bubble that is not yet connected,
    // connects it and everything coloured it reaches; answers whether it started. Reads the
    // bubbles' colours and connected flags as they are.
    bool MarkFrom(const BoardGrid& grid, int row, int col);

private:
    // A distinct type (not a plain byte, which may alias anything), so stores to the states do
    // not make the compiler reload the grid in the walk.
    enum State : std::uint8_t { kEmpty = 0, kLoose = 1, kConnected = 2 };

    void prepare(const BoardGrid& grid);
    // Empty for no bubble or no colour; otherwise connected or loose by the bubble's flag.
    static State stateOf(const Ball* ball);
    // The walk over the cell states of the current Run.
    void connectFrom(const BoardGrid& grid, int row, int col);

    std::vector<State> states_;
    struct Cell {
        int row;
        int col;
    };
    std::vector<Cell> stack_;
    std::vector<Ball*> falling_;
    std::vector<Ball*> isolated_;
    unsigned layout_ = ~0u;
};

}  // namespace puzzle
