#pragma once

#include <cstdint>
#include <vector>

namespace puzzle {

class ArmorRezedoManager;
class Ball;
class BoardGrid;

// The match search of the game mode (BaseRezedosMode::RemoveCalc): breadth first from a cell over
// a queue of cells, each tested as BaseRezedosMode::RemoveCalcPrivate tests it, every bubble that
// passes appended to the match list and its six neighbours queued (HexGrid::neighbourOffsets
// order). The list comes out in the same order as a plain queue of every neighbour gives.
//
// Only cells that will pass are queued, so every queued cell joins: per row, the grid's mask of
// the cells a match of the colour takes (less armoured bubbles, and slime next to an accept-any
// cell) and a mask of the cells already listed or queued; a neighbour is taken by a bit test and
// a branch-free append. No bubble is read but the start cell's armour and those that join.
//
// Allocation-free once the buffers fit the grid: the queue and the row masks grow only when the
// grid's layout changes.
//
// Owned by the mode; the grid, the armour manager and the bubbles are borrowed for one call.
// Game thread only.
class MatchSearch {
public:
    struct Query {
        int row = 0;
        int col = 0;
        int colour = 0;
        bool acceptAny = false;    // the start cell joins whatever its colour
        bool expandFirst = false;  // the start cell's neighbours are queued even when it fails
        bool mark = false;         // joined bubbles get their pop marker
        bool single = false;       // only the start cell is tested
    };

    // Runs the search, appending to `matchList` (entries already there count as listed).
    void Run(const BoardGrid& grid, const ArmorRezedoManager* armor, const Query& query,
             std::vector<Ball*>& matchList);
    // Sizes the buffers to the grid, with room for it to grow by half again (as it grows), so a
    // level that prepares at its start searches without allocating. Run does it when needed.
    void prepare(const BoardGrid& grid);

private:
    // The row masks of this search: the cells that join through a neighbour, none listed yet.
    void takeMasks(const BoardGrid& grid, const ArmorRezedoManager* armor, int colour);
    // RemoveCalcPrivate for the start cell, which may accept any colour: true when it passes.
    bool testStart(const BoardGrid& grid, const ArmorRezedoManager* armor, const Query& query,
                   std::vector<Ball*>& matchList);
    // Queues the neighbours of (row, col) that join and are not listed or queued, less the slime
    // ones when `slime` is all ones.
    void queueNeighbours(int row, int col, std::uint64_t slime);
    void list(int row, int col) {
        listed_[static_cast<std::size_t>(row + kPad)] |= std::uint64_t{1} << (col + kColumnShift);
    }

    static constexpr int kPad = 2;          // empty rows on either side of the row masks
    static constexpr int kColumnShift = 2;  // column c at bit c + 2 of a row mask
    // A queued cell: row << kColumnBits | column.
    static constexpr int kColumnBits = 6;
    static constexpr int kColumnMask = (1 << kColumnBits) - 1;
    int rows_ = 0;
    int columns_ = 0;
    // Per row, row r at r + kPad; column c at bit c + kColumnShift.
    std::vector<std::uint64_t> joins_;
    std::vector<std::uint64_t> slime_;
    std::vector<std::uint64_t> listed_;  // listed or queued
    std::vector<std::int32_t> queue_;    // one more than the cells: appends write before they count
    std::size_t tail_ = 0;
    unsigned layout_ = ~0u;
};

}  // namespace puzzle
