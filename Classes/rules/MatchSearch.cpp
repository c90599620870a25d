#include "rules/MatchSearch.h"

#include "board/Ball.h"
#include "board/BoardGrid.h"
#include "board/HexGrid.h"
#include "rules/ArmorRezedoManager.h"

namespace puzzle {

void MatchSearch::prepare(const BoardGrid& grid) {
    if (layout_ == grid.layoutVersion())
        return;
    layout_ = grid.layoutVersion();
    rows_ = grid.rowLimit();
    columns_ = grid.columnLimit();
    // Two empty rows above and below the grid's rows: the neighbours of any cell from row -1 to
    // row rows_ are read without a bounds check.
    const auto rows = static_cast<std::size_t>(rows_ + 2 * kPad);
    // When a buffer grows, it takes room for half again as many rows: the grid grows by half.
    const auto roomRows = rows + static_cast<std::size_t>(rows_ / 2);
    for (auto* mask : {&joins_, &slime_, &listed_}) {
        if (mask->capacity() < rows)
            mask->reserve(roomRows);
        mask->assign(rows, 0);
    }
    // Every cell is queued at most once.
    const auto cells = static_cast<std::size_t>(grid.cellCount());
    if (queue_.capacity() < cells + 1)
        queue_.reserve(cells + cells / 2 + 1);
    queue_.resize(cells + 1);
}

void MatchSearch::takeMasks(const BoardGrid& grid, const ArmorRezedoManager* armor, int colour) {
    const std::vector<Ball*>& cells = grid.cells();
    for (int r = 0; r < rows_; ++r) {
        const auto row = static_cast<std::size_t>(r + kPad);
        std::uint64_t joins = grid.matchMask(r, colour);
        if (armor && armor->HasAnyArmor()) {
            for (std::uint64_t left = joins; left; left &= left - 1) {
                const int col = __builtin_ctzll(left);
                if (armor->GetArmor(cells[static_cast<std::size_t>(grid.cellIndex(r, col))]) != 0)
                    joins &= ~(std::uint64_t{1} << col);
            }
        }
        joins_[row] = joins << kColumnShift;
        slime_[row] = grid.slimeMask(r) << kColumnShift;
        listed_[row] = 0;
    }
}

bool MatchSearch::testStart(const BoardGrid& grid, const ArmorRezedoManager* armor, const Query& query,
                            std::vector<Ball*>& matchList) {
    Ball* ball = grid.at(query.row, query.col);
    if (!ball)
        return false;
    const int index = grid.cellIndex(query.row, query.col);
    const bool listed =
        (listed_[static_cast<std::size_t>(query.row + kPad)] >> (query.col + kColumnShift) & 1) != 0;
    list(query.row, query.col);
    if (listed && !query.acceptAny)
        return false;
    const BoardGrid::CellState& state = grid.stateAt(index);
    const bool colourMatch = state.colour == query.colour || state.colour == COLOR_MULTICOLOR ||
                             state.secondaryColour == query.colour;
    if (!(query.acceptAny || colourMatch))
        return false;
    if ((state.flags & BoardGrid::kRefused) != 0 || (armor && armor->GetArmor(ball) != 0))
        return false;
    if (listed)
        return true;
    matchList.push_back(ball);
    if (query.mark)
        ball->marked = true;
    return true;
}

namespace {

// queueNeighbours reads the neighbour table as two cells above, two below, then one to the left
// and one to the right, each above and below pair at columns col and col + d.
constexpr bool tableIsAboveBelowBeside(int parity) {
    const HexGrid::Offset* offsets = HexGrid::neighbourOffsets(parity);
    const int d = parity ? 1 : -1;
    return offsets[0].row == -1 && offsets[0].col == 0 && offsets[1].row == -1 && offsets[1].col == d &&
           offsets[2].row == 1 && offsets[2].col == 0 && offsets[3].row == 1 && offsets[3].col == d &&
           offsets[4].row == 0 && offsets[4].col == -1 && offsets[5].row == 0 && offsets[5].col == 1;
}
static_assert(HexGrid::kNeighbourCount == 6 && tableIsAboveBelowBeside(0) && tableIsAboveBelowBeside(1));

}  // namespace

inline void MatchSearch::queueNeighbours(int row, int col, std::uint64_t slime) {
    // Only a start cell outside the grid can be this far out: none of its neighbours is inside.
    if (row < -1 || row > rows_ || col < -1 || col > BoardGrid::kMaxColumns)
        return;
    // The six neighbours lie in three rows: of each, the window of columns col - 1 to col + 1 is
    // read once (bits 0-2) and written back once. The neighbours of a cell are distinct cells, so
    // their bits do not depend on each other, and each is appended without a branch: written at
    // the tail, kept when taken.
    const auto at = static_cast<std::size_t>(row + kPad);
    const int shift = col + kColumnShift - 1;
    auto window = [&](std::size_t r) {
        return (joins_[r] & ~listed_[r] & ~(slime_[r] & slime)) >> shift & 7;
    };
    // Bit 1 is the column itself, bit 1 + d the pair's other cell, bits 0 and 2 the sides.
    const int d = (row & 1) * 2 - 1;
    const std::uint64_t pair = 2u | 1u << (1 + d);
    const std::uint64_t above = window(at - 1) & pair;
    const std::uint64_t below = window(at + 1) & pair;
    const std::uint64_t beside = window(at) & 5u;

    const int cell = row * (1 << kColumnBits) + col;
    constexpr int kRow = 1 << kColumnBits;
    std::int32_t* queue = queue_.data();
    std::size_t tail = tail_;
    queue[tail] = cell - kRow;
    tail += above >> 1 & 1;
    queue[tail] = cell - kRow + d;
    tail += above >> (1 + d) & 1;
    queue[tail] = cell + kRow;
    tail += below >> 1 & 1;
    queue[tail] = cell + kRow + d;
    tail += below >> (1 + d) & 1;
    queue[tail] = cell - 1;
    tail += beside & 1;
    queue[tail] = cell + 1;
    tail += beside >> 2;
    tail_ = tail;
    listed_[at - 1] |= above << shift;
    listed_[at + 1] |= below << shift;
    listed_[at] |= beside << shift;
}

void MatchSearch::Run(const BoardGrid& grid, const ArmorRezedoManager* armor, const Query& query,
                      std::vector<Ball*>& matchList) {
    prepare(grid);
    takeMasks(grid, armor, query.colour);
    for (const Ball* ball : matchList) {
        if (ball && grid.at(ball->row, ball->col) == ball)
            list(ball->row, ball->col);
    }

    tail_ = 0;
    const bool expand = testStart(grid, armor, query, matchList);
    if (query.single || !(expand || query.expandFirst))
        return;
    // Next to an accept-any start cell no slime bubble is taken (another path may still take it).
    queueNeighbours(query.row, query.col, query.acceptAny ? ~std::uint64_t{0} : 0);
    for (std::size_t head = 0; head < tail_; ++head)
        queueNeighbours(queue_[head] >> kColumnBits, queue_[head] & kColumnMask, 0);

    // Every queued cell joins, in the order it was queued.
    const std::vector<Ball*>& cells = grid.cells();
    const std::size_t listed = matchList.size();
    matchList.resize(listed + tail_);
    for (std::size_t k = 0; k < tail_; ++k) {
        const int cell = queue_[k];
        Ball* ball = cells[static_cast<std::size_t>(grid.cellIndex(cell >> kColumnBits, cell & kColumnMask))];
        matchList[listed + k] = ball;
        if (query.mark)
            ball->marked = true;
    }
}

}  // namespace puzzle
