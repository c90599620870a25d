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
        const int colour = grid.colourAt(cloud->row + offsets[k].row, cloud->col + offsets[k].col);
        if (colour != COLOR_NONE && colour != COLOR_CLOUD)
            return true;
    }
    return false;
}

// Room for `size` elements and, when it grows, for half again as many: the grid grows by half.
template <class Vector>
void makeRoom(Vector& buffer, std::size_t size) {
    if (buffer.capacity() < size)
        buffer.reserve(size + size / 2);
}

}  // namespace

void DropSearch::prepare(const BoardGrid& grid) {
    if (layout_ == grid.layoutVersion())
        return;
    layout_ = grid.layoutVersion();
    const auto rows = static_cast<std::size_t>(grid.rowLimit());
    const auto cells = static_cast<std::size_t>(grid.cellCount());
    for (auto* perRow : {&loose_, &reached_}) {
        makeRoom(*perRow, rows);
        perRow->assign(rows, 0);
    }
    makeRoom(queued_, rows);
    queued_.assign(rows, 0);
    makeRoom(pending_, rows);
    makeRoom(falling_, cells);
    makeRoom(isolated_, cells);
}

std::uint64_t DropSearch::fillRow(std::uint64_t loose, std::uint64_t seeds) {
    // Along the row, as far as its loose cells run either way.
    for (std::uint64_t before = 0; before != seeds;) {
        before = seeds;
        seeds |= loose & (seeds << 1 | seeds >> 1);
    }
    return seeds;
}

void DropSearch::spread() {
    const std::size_t rows = loose_.size();
    // A row is pending while a neighbour row's reach grew since the row was last looked at.
    pending_.clear();
    auto touchNeighbours = [this, rows](std::size_t r) {
        for (std::size_t next : {r - 1, r + 1}) {
            if (next < rows && !queued_[next] && (loose_[next] & ~reached_[next]) != 0) {
                queued_[next] = 1;
                pending_.push_back(next);
            }
        }
    };
    for (std::size_t r = 0; r < rows; ++r) {
        if (reached_[r]) {
            reached_[r] = fillRow(loose_[r], reached_[r]);
            touchNeighbours(r);
        }
    }
    while (!pending_.empty()) {
        const std::size_t r = pending_.back();
        pending_.pop_back();
        queued_[r] = 0;
        std::uint64_t seeds = reached_[r];
        if (r > 0)
            seeds |= loose_[r] & acrossRows(reached_[r - 1], static_cast<int>(r - 1));
        if (r + 1 < rows)
            seeds |= loose_[r] & acrossRows(reached_[r + 1], static_cast<int>(r + 1));
        const std::uint64_t next = fillRow(loose_[r], seeds);
        if (next != reached_[r]) {
            reached_[r] = next;
            touchNeighbours(r);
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
    for (std::size_t r = 0; r < loose_.size(); ++r) {
        loose_[r] = grid.colouredMask(static_cast<int>(r));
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
    // What falls: the coloured cells not reached, and the isolated clouds on their cells.
    for (std::size_t r = 0; r < loose_.size(); ++r) loose_[r] &= ~reached_[r];
    for (const Ball* cloud : isolated_) {
        if (grid.at(cloud->row, cloud->col) == cloud && coloured(cloud)) {
            const auto r = static_cast<std::size_t>(cloud->row);
            loose_[r] |= bit(cloud->col);
            reached_[r] &= ~bit(cloud->col);
        }
    }
    // Every bubble's connected flag in one store: set on what the walk reached, cleared elsewhere.
    const std::vector<Ball*>& cells = grid.cells();
    const auto columns = static_cast<std::size_t>(grid.columnLimit());
    falling_.resize(static_cast<std::size_t>(grid.cellCount()));
    Ball** out = falling_.data();
    for (std::size_t r = 0; r < loose_.size(); ++r) {
        Ball* const* row = cells.data() + r * columns;
        const std::uint64_t reached = reached_[r];
        std::uint64_t cell = 1;
        for (std::size_t c = 0; c < columns; ++c, cell <<= 1) {
            if (Ball* ball = row[c])
                ball->connected = (reached & cell) != 0;
        }
        for (std::uint64_t left = loose_[r]; left; left &= left - 1) *out++ = row[__builtin_ctzll(left)];
    }
    falling_.resize(static_cast<std::size_t>(out - falling_.data()));
    for (Ball* cloud : isolated_) cloud->connected = false;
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
        std::uint64_t mask = grid.colouredMask(static_cast<int>(r));
        for (std::uint64_t left = mask; left; left &= left - 1) {
            const int c = __builtin_ctzll(left);
            if (cells[r * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)]->connected)
                mask &= ~bit(c);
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
