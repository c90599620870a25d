#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "board/HexGrid.h"
#include "rules/BaseRezedosMode.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Hex distance on a grid whose odd rows are shifted right (cube coordinates).
int hexDistance(std::pair<int, int> a, std::pair<int, int> b) {
    auto cube = [](std::pair<int, int> cell) {
        const int x = cell.second - (cell.first - (cell.first & 1)) / 2;
        const int z = cell.first;
        return std::make_pair(x, z);
    };
    const auto [ax, az] = cube(a);
    const auto [bx, bz] = cube(b);
    const int dx = ax - bx, dz = az - bz, dy = -dx - dz;
    return std::max({std::abs(dx), std::abs(dy), std::abs(dz)});
}

TEST(CloseRezedosIndicesTest, RingOneWalksFromTheLeftNeighbourOnEvenAndOddRows) {
    struct Case {
        int row, col;
        Cells cells;
    };
    const Case cases[] = {
        // Even row: the rows above and below reach one column to the left.
        {2, 5, {{1, 4}, {1, 5}, {2, 6}, {3, 5}, {3, 4}, {2, 4}}},
        // Odd row: they reach one column to the right.
        {3, 5, {{2, 5}, {2, 6}, {3, 6}, {4, 6}, {4, 5}, {3, 4}}},
        // Top-left corner: negative rows and columns are left out.
        {0, 0, {{0, 1}, {1, 0}}},
        // Odd row at the left edge keeps its left column above and below.
        {1, 0, {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}}},
        // Last column (10): cells beyond it are listed.
        {1, 10, {{0, 10}, {0, 11}, {1, 11}, {2, 11}, {2, 10}, {1, 9}}},
        {4, 10, {{3, 9}, {3, 10}, {4, 11}, {5, 10}, {5, 9}, {4, 9}}},
    };
    // The pop's walk that keeps ring 1 in place lists the same cells in the same order.
    for (const Case& c : cases) {
        EXPECT_EQ(puzzle::BaseRezedosMode::GetCloseRezedosIndices(c.row, c.col, 1), c.cells)
            << "(" << c.row << ", " << c.col << ")";
        const puzzle::HexGrid::Ring ring = puzzle::HexGrid::ringOne(c.row, c.col);
        EXPECT_EQ(Cells(ring.begin(), ring.end()), c.cells) << "in place (" << c.row << ", " << c.col << ")";
    }
}

TEST(CloseRezedosIndicesTest, NoRadiusGivesNoCells) {
    EXPECT_TRUE(puzzle::BaseRezedosMode::GetCloseRezedosIndices(4, 4, 0).empty());
    EXPECT_TRUE(puzzle::BaseRezedosMode::GetCloseRezedosIndices(4, 4, -2).empty());
}

TEST(CloseRezedosIndicesTest, WiderRingsListEveryCellOnceRingByRing) {
    for (const auto& [row, col] : {std::make_pair(6, 5), std::make_pair(7, 5), std::make_pair(0, 0),
                                   std::make_pair(1, 10), std::make_pair(2, 1)}) {
        const int radius = 3;
        const Cells cells = puzzle::BaseRezedosMode::GetCloseRezedosIndices(row, col, radius);
        // Expected: every cell with a non-negative row and column within the radius, centre aside.
        std::set<std::pair<int, int>> expected;
        for (int r = row - radius; r <= row + radius; ++r)
            for (int c = col - radius - 1; c <= col + radius + 1; ++c) {
                const int d = hexDistance({row, col}, {r, c});
                if (r >= 0 && c >= 0 && d >= 1 && d <= radius)
                    expected.insert({r, c});
            }
        const std::set<std::pair<int, int>> listed(cells.begin(), cells.end());
        EXPECT_EQ(listed, expected) << row << "," << col;
        EXPECT_EQ(cells.size(), expected.size()) << "a cell was listed twice";
        // Rings come in order: distances never decrease along the list.
        for (size_t i = 1; i < cells.size(); ++i)
            EXPECT_LE(hexDistance({row, col}, cells[i - 1]), hexDistance({row, col}, cells[i]));
    }
}

}  // namespace
