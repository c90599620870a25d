#include "rules/DropSearch.h"

#include "board/Ball.h"
#include "board/BoardGrid.h"
#include "board/HexGrid.h"

namespace puzzle {
namespace {

constexpr std::uint64_t bit(int col) {
    return std::uint64_t{1} << col;
}

bool coloured(const Ball* ball) {
    return ball && ball->GetColor() != COLOR_NONE;
}

// The cells of the row `to` next to the cells `from` of the row above or below it (HexGrid):
// an even row's cell c touches c - 1 and c of its neighbour rows, an odd row's c and c + 1.
std::uint64_t acrossRows(std::uint64_t from, int fromRow) {
    return (fromRow & 1) ? from | from << 1 : from | from >> 1;
}

// A cloud is held when a neighbour holds a colour other than cloud.
bool heldByNeighbours(const BoardGrid& grid, const Ball* cloud) {
    const HexGrid::Offset* offsets = HexGrid::neighbourOffsets(cloud->row);
    for (int k = 0; k < HexGrid::kNeighbourCount; ++k) {
        const Ball* neighbour = grid.at(cloud->row + offsets[k].row, cloud->col + offsets[k].col);
        if (coloured(neighbour) && neighbour->GetColor() != COLOR_CLOUD)
            return true;
    }
    return false;
}

}  // namespace

void DropSearch::prepare(const BoardGrid& grid) {
    if (layout_ == grid.layoutVersion())
        return;
    layout_ = grid.layoutVersion();
    loose_.assign(static_cast<std::size_t>(grid.rowLimit()), 0);
    reached_.assign(static_cast<std::size_t>(grid.rowLimit()), 0);
    falling_.reserve(static_cast<std::size_t>(grid.cellCount()));
    isolated_.reserve(static_cast<std::size_t>(grid.cellCount()));
}

void DropSearch::spread() {
    const std::size_t rows = loose_.size();
    for (bool changed = true; changed;) {
        changed = false;
        // Down the rows, then up: each pass carries what is reached one way as far as it goes.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t k = 0; k < rows; ++k) {
                const std::size_t r = pass == 0 ? k : rows - 1 - k;
                std::uint64_t next = reached_[r];
                if (r > 0)
                    next |= loose_[r] & acrossRows(reached_[r - 1], static_cast<int>(r - 1));
                if (r + 1 < rows)
                    next |= loose_[r] & acrossRows(reached_[r + 1], static_cast<int>(r + 1));
                // Along the row, as far as its loose cells run.
                for (std::uint64_t before = 0; before != next;) {
                    before = next;
                    next |= loose_[r] & (next << 1 | next >> 1);
                }
                if (next != reached_[r]) {
                    reached_[r] = next;
                    changed = true;
                }
            }
        }
    }
}

void DropSearch::connectReached(const BoardGrid& grid) {
    const std::vector<Ball*>& cells = grid.cells();
    const int columns = grid.columnLimit();
    for (std::size_t r = 0; r < reached_.size(); ++r) {
        std::uint64_t newly = reached_[r] & loose_[r];
        loose_[r] &= ~newly;
        while (newly) {
            const int col = __builtin_ctzll(newly);
            newly &= newly - 1;
            cells[r * static_cast<std::size_t>(columns) + static_cast<std::size_t>(col)]->connected = true;
        }
    }
}

const std::vector<Ball*>& DropSearch::Run(const BoardGrid& grid, const std::vector<Ball*>& clouds) {
    prepare(grid);
    const std::vector<Ball*>& cells = grid.cells();
    const int columns = grid.columnLimit();
    for (std::size_t r = 0; r < loose_.size(); ++r) {
        std::uint64_t row = 0;
        for (int c = 0; c < columns; ++c) {
            Ball* ball = cells[r * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
            if (!ball)
                continue;
            ball->connected = false;
            if (ball->GetColor() != COLOR_NONE)
                row |= bit(c);
        }
        loose_[r] = row;
        reached_[r] = 0;
    }
    if (!reached_.empty())
        reached_[0] = loose_[0];
    // Clouds hang by themselves: a held cloud is reached like row 0; an isolated one is not
    // connected, even when the walk reached it.
    isolated_.clear();
    for (Ball* cloud : clouds) {
        if (!heldByNeighbours(grid, cloud)) {
            isolated_.push_back(cloud);
        } else if (grid.at(cloud->row, cloud->col)) {
            const auto r = static_cast<std::size_t>(cloud->row);
            reached_[r] |= loose_[r] & bit(cloud->col);
        }
    }
    spread();
    connectReached(grid);
    for (Ball* cloud : isolated_) {
        cloud->connected = false;
        if (grid.at(cloud->row, cloud->col) == cloud && coloured(cloud))
            loose_[static_cast<std::size_t>(cloud->row)] |= bit(cloud->col);
    }
    falling_.clear();
    for (std::size_t r = 0; r < loose_.size(); ++r) {
        for (std::uint64_t left = loose_[r]; left; left &= left - 1) {
            const auto col = static_cast<std::size_t>(__builtin_ctzll(left));
            falling_.push_back(cells[r * static_cast<std::size_t>(columns) + col]);
        }
    }
    return falling_;
}

bool DropSearch::MarkFrom(const BoardGrid& grid, int row, int col) {
    prepare(grid);
    Ball* start = grid.at(row, col);
    if (!coloured(start) || start->connected)
        return false;
    // The walk goes through coloured bubbles that are not connected yet, as they are now.
    const std::vector<Ball*>& cells = grid.cells();
    const int columns = grid.columnLimit();
    for (std::size_t r = 0; r < loose_.size(); ++r) {
        std::uint64_t mask = 0;
        for (int c = 0; c < columns; ++c) {
            const Ball* ball = cells[r * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
            if (coloured(ball) && !ball->connected)
                mask |= bit(c);
        }
        loose_[r] = mask;
        reached_[r] = 0;
    }
    reached_[static_cast<std::size_t>(row)] = bit(col);
    spread();
    connectReached(grid);
    return true;
}

}  // namespace puzzle
