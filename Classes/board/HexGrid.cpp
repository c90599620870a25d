#include "board/HexGrid.h"

#include <cstddef>
#include <iterator>

#include "engine/base/Log.h"

namespace puzzle {
namespace {

constexpr HexGrid::Step kRingWalk[] = {HexGrid::Step::UpRight,   HexGrid::Step::Right,
                                       HexGrid::Step::DownRight, HexGrid::Step::DownLeft,
                                       HexGrid::Step::Left,      HexGrid::Step::UpLeft};

}  // namespace

void HexGrid::move(Step step, int& row, int& col) {
    const bool odd = (row & 1) != 0;
    switch (step) {
        case Step::UpRight:
            --row;
            col += odd ? 1 : 0;
            break;
        case Step::Right:
            ++col;
            break;
        case Step::DownRight:
            ++row;
            col += odd ? 1 : 0;
            break;
        case Step::DownLeft:
            ++row;
            col -= odd ? 0 : 1;
            break;
        case Step::Left:
            --col;
            break;
        case Step::UpLeft:
            --row;
            col -= odd ? 0 : 1;
            break;
    }
}

const char* HexGrid::stepName(Step step) {
    static constexpr const char* kNames[] = {"up-right",  "right", "down-right",
                                             "down-left", "left",  "up-left"};
    const auto index = static_cast<size_t>(step);
    return index < std::size(kNames) ? kNames[index] : "?";
}

std::vector<HexGrid::Cell> HexGrid::ringCells(int row, int col, int radius) {
    std::vector<Cell> cells;
    for (int ring = 1; ring <= radius; ++ring) {
        int r = row;
        int c = col - ring;
        for (Step step : kRingWalk) {
            for (int i = 0; i < ring; ++i) {
                move(step, r, c);
                if (r < 0 || c < 0)
                    continue;
                ENG_LOGD("rules", "%s (%d, %d)", stepName(step), r, c);
                cells.emplace_back(r, c);
            }
        }
    }
    return cells;
}

std::vector<HexGrid::Cell> HexGrid::neighbours(int row, int col) {
    const int d = (row & 1) ? 1 : -1;
    return {{row - 1, col},     {row - 1, col + d}, {row + 1, col},
            {row + 1, col + d}, {row, col - 1},     {row, col + 1}};
}

}  // namespace puzzle
