#pragma once

#include <cstdint>
#include <vector>

namespace puzzle {

class ArmorRezedoManager;
class Ball;
class BoardGrid;

// The match search of the game mode (BaseRezedosMode::RemoveCalc): breadth first from a cell over
// a queue of cells, each tested as BaseRezedosMode::RemoveCalcPrivate tests it, every bubble that
// passes appended to the match list and its six neighbours queued (HexGrid::neighbourOffsets order). The list
// comes out in the same order as a plain queue of every neighbour gives; cells whose test is
// already known to fail (empty, outside, listed, or refused by their own state) are not queued.
//
// Allocation-free once the buffers fit the grid: the queue and the per-cell stamps (a generation
// counter, so nothing is cleared between searches) grow only when the grid's layout changes.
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

private:
    struct Entry {
        int row;
        int col;
        bool acceptAny;
        bool stopAtSlime;  // the parent's accept-any: the landing cell's direct neighbours
    };
    // One word per cell: the generation of the search that last touched it, then what that
    // search knows of it. The verdict (blocked, colour match) is the bubble's own state, whatever
    // path reaches it (blocked is only judged for a colour match); listed means it joined; queued
    // that an entry that will join is waiting.
    static constexpr std::uint32_t kJudged = 1, kBlocked = 2, kColourMatch = 4, kListed = 8, kQueued = 16;
    static constexpr int kFlagBits = 5;

    void prepare(const BoardGrid& grid);
    void newGeneration();
    // A shield, no colour 1-8, a slime bomb, armour, a turret or an off binary stone.
    bool blocked(const Ball* ball) const;
    // The cell's flags for this search, its verdict judged on first sight.
    std::uint32_t flagsOf(int index, const Ball* ball);
    void setFlag(int index, std::uint32_t flag) { cells_[static_cast<std::size_t>(index)] |= flag; }
    // RemoveCalcPrivate on the flags: true when the search goes on through the cell.
    bool test(const Entry& entry, std::vector<Ball*>& matchList);
    // Queues the neighbours of a cell that passed, leaving out those whose test would fail and
    // those already waiting to join.
    void queueNeighbours(const Entry& cell);

    const BoardGrid* grid_ = nullptr;
    const ArmorRezedoManager* armor_ = nullptr;
    int colour_ = 0;
    bool mark_ = false;
    std::vector<Entry> queue_;
    std::vector<std::uint32_t> cells_;
    std::uint32_t generation_ = 0;  // below 2^(32 - kFlagBits)
    unsigned layout_ = ~0u;
};

}  // namespace puzzle
