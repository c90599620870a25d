#include "board/HexGrid.h"

#include <cstddef>
#include <iterator>

#include "engine/base/Log.h"

namespace puzzle {
namespace {

constexpr HexGrid::Step kRingWalk[] = {HexGrid::Step::UpRight,   HexGrid::Step::Right,
                                       HexGrid::Step::DownRight, HexGrid::Step::DownLeft,
                                       HexGrid::Step::Left,      HexGrid::Step::UpLeft};

// Walks ring `ring` around (row, col) as ringCells describes, handing each listed cell to `add`.
template <class Add>
void walkRing(int row, int col, int ring, Add add) {
    int r = row;
    int c = col - ring;
    for (HexGrid::Step step : kRingWalk) {
        for (int i = 0; i < ring; ++i) {
            HexGrid::move(step, r, c);
            if (r < 0 || c < 0)
                continue;
            ENG_LOGD("rules", "%s (%d, %d)", HexGrid::stepName(step), r, c);
            add(r, c);
        }
    }
}

}  // namespace

void HexGrid::move(Step step, int& row, int& col) {
    // In the neighbour table the upper pair is entries 0-1, the lower pair 2-3, then left and
    // right. Of a pair, the first keeps the column: that is the left side on odd rows and the
    // right side on even rows.
    const bool odd = (row & 1) != 0;
    int entry = 0;
    switch (step) {
        case Step::UpRight:
            entry = odd ? 1 : 0;
            break;
        case Step::UpLeft:
            entry = odd ? 0 : 1;
            break;
        case Step::DownRight:
            entry = odd ? 3 : 2;
            break;
        case Step::DownLeft:
            entry = odd ? 2 : 3;
            break;
        case Step::Left:
            entry = 4;
            break;
        case Step::Right:
            entry = 5;
            break;
    }
    const Offset offset = neighbourOffsets(row)[entry];
    row += offset.row;
    col += offset.col;
}

const char* HexGrid::stepName(Step step) {
    static constexpr const char* kNames[] = {"up-right",  "right", "down-right",
                                             "down-left", "left",  "up-left"};
    const auto index = static_cast<size_t>(step);
    return index < std::size(kNames) ? kNames[index] : "?";
}

std::vector<HexGrid::Cell> HexGrid::ringCells(int row, int col, int radius) {
    std::vector<Cell> cells;
    if (radius > 0)
        cells.reserve(static_cast<size_t>(3 * radius * (radius + 1)));
    for (int ring = 1; ring <= radius; ++ring)
        walkRing(row, col, ring, [&cells](int r, int c) { cells.emplace_back(r, c); });
    return cells;
}

HexGrid::Ring HexGrid::ringOne(int row, int col) {
    Ring ring;
    walkRing(row, col, 1, [&ring](int r, int c) { ring.cells[ring.count++] = Cell(r, c); });
    return ring;
}

std::vector<HexGrid::Cell> HexGrid::neighbours(int row, int col) {
    std::vector<Cell> cells;
    cells.reserve(kNeighbourCount);
    const Offset* offsets = neighbourOffsets(row);
    for (int k = 0; k < kNeighbourCount; ++k) cells.emplace_back(row + offsets[k].row, col + offsets[k].col);
    return cells;
}

}  // namespace puzzle
