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
// The walk runs on the rows as bit masks (a row is at most BoardGrid::kMaxColumns wide), taken from
// the grid's coloured masks without reading a bubble: what is reached spreads along each row and
// to the neighbour rows, a row looked at again only when a neighbour's reach grew. Reaching is
// the same whatever the order of the walk, so the result is. The connected flags are then
// written, one store per bubble.
//
// Allocation-free once the buffers fit the grid: the row masks and the result grow only when the
// grid's layout changes.
//
// Owned by the mode; the grid and the bubbles are borrowed for one call. Game thread only.
class DropSearch {
public:
    // The whole test; the falling bubbles in row-major order (top rows first, as the drop sorts
    // them). The result stays valid until the next call.
    const std::vector<Ball*>& Run(const BoardGrid& grid, const std::vector<Ball*>& clouds);
    // BaseRezedosMode::RemoveAdditionalCalc: from a coloured bubble that is not yet connected,
    // connects it and everything coloured and unconnected it reaches; answers whether it started.
    // Reads the bubbles' colours and connected flags as they are.
    bool MarkFrom(const BoardGrid& grid, int row, int col);
    // Sizes the buffers to the grid, with room for it to grow by half again (as it grows), so a
    // level that prepares at its start searches without allocating. Run does it when needed.
    void prepare(const BoardGrid& grid);

private:
    // The loose cells of a row joined along it to `seeds` (seeds included).
    static std::uint64_t fillRow(std::uint64_t loose, std::uint64_t seeds);
    // Every loose cell joined to a reached one becomes reached.
    void spread();
    // Sets the connected flag of every reached bubble that was loose before.
    void connectReached(const BoardGrid& grid);

    std::vector<std::uint64_t> loose_;    // per row: coloured cells not (yet) connected
    std::vector<std::uint64_t> reached_;  // per row: cells the walk has connected
    std::vector<std::size_t> pending_;    // rows to look at again
    std::vector<std::uint8_t> queued_;    // per row: in pending_
    std::vector<Ball*> falling_;
    std::vector<Ball*> isolated_;  // clouds with no coloured neighbour but clouds
    unsigned layout_ = ~0u;
};

}  // namespace puzzle
