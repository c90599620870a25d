#include "board/BoardGrid.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "board/Ball.h"
#include "engine/base/Ref.h"
#include "support/EngineTest.h"

using puzzle::Ball;
using puzzle::BoardGrid;

namespace {

class BoardGridTest : public EngineTest {
protected:
    Ball* ball() {
        eng::RefPtr<Ball> made(new Ball(nullptr, 0.f, 0.f, 24.f, 24.f, puzzle::COLOR_NONE));
        made->release();
        balls_.push_back(made);
        return made.get();
    }
    // The map view: (row, column, bubble) in visiting order.
    static std::vector<std::pair<std::pair<int, int>, Ball*>> walk(const BoardGrid& grid) {
        std::vector<std::pair<std::pair<int, int>, Ball*>> cells;
        for (const auto& [row, cells_] : grid)
            for (const auto& [col, b] : cells_) cells.push_back({{row, col}, b});
        return cells;
    }

    std::vector<eng::RefPtr<Ball>> balls_;
};

TEST_F(BoardGridTest, TheMapViewListsOccupiedCellsInRowThenColumnOrder) {
    BoardGrid grid;
    EXPECT_TRUE(grid.empty());
    EXPECT_EQ(grid.lastRow(), -1);
    Ball* a = ball();
    Ball* b = ball();
    Ball* c = ball();
    Ball* d = ball();
    grid[3][12] = a;  // past the usual width: the grid grows and keeps what it held
    grid[0][4] = b;
    grid[3][0] = c;
    grid[20][1] = d;
    EXPECT_EQ(walk(grid), (std::vector<std::pair<std::pair<int, int>, Ball*>>{
                              {{0, 4}, b}, {{3, 0}, c}, {{3, 12}, a}, {{20, 1}, d}}));
    EXPECT_EQ(grid.size(), 3u);
    EXPECT_EQ(grid.row(3).size(), 2u);
    EXPECT_TRUE(grid.row(1).empty());
    EXPECT_EQ(grid.lastRow(), 20);
    EXPECT_EQ(grid.at(3, 12), a);
    EXPECT_EQ(grid.at(20, 1), d);

    // Placing null empties a cell, and an emptied row leaves the view.
    grid[20][1] = nullptr;
    grid[0][4] = c;
    EXPECT_EQ(grid.lastRow(), 3);
    EXPECT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid.at(0, 4), c);
    grid.clear();
    EXPECT_TRUE(grid.empty());
    EXPECT_EQ(grid.at(3, 12), nullptr);
}

TEST_F(BoardGridTest, CellsOutsideTheGridHoldNothingAndNegativeCellsAreRefused) {
    BoardGrid grid;
    Ball* a = ball();
    grid[1][1] = a;
    for (const auto& [row, col] :
         std::vector<std::pair<int, int>>{{-1, 1}, {1, -1}, {2, 1}, {1, 11}, {100, 100}})
        EXPECT_EQ(grid.at(row, col), nullptr) << row << ", " << col;
    grid[-1][0] = a;
    grid[0][-3] = a;
    EXPECT_EQ(walk(grid).size(), 1u);
    EXPECT_EQ(grid.at(-1, 0), nullptr);
}

TEST_F(BoardGridTest, TheCellStatesFollowTheBubblesSetters) {
    BoardGrid grid;
    Ball* a = ball();
    a->SetColor(2);
    grid[1][3] = a;
    EXPECT_EQ(grid.colourAt(1, 3), 2);
    EXPECT_EQ(grid.colouredMask(1), 1u << 3);
    EXPECT_EQ(grid.matchMask(1, 2), 1u << 3);
    EXPECT_EQ(grid.matchMask(1, 4), 0u);

    a->SetSecondaryColor(4);
    EXPECT_EQ(grid.matchMask(1, 4), 1u << 3);
    a->SetIsSlime(true);
    EXPECT_EQ(grid.slimeMask(1), 1u << 3);
    // A shield, an off binary stone or a turret keeps the bubble out of every match.
    for (const auto& [refuse, allow] : std::vector<std::pair<void (*)(Ball*), void (*)(Ball*)>>{
             {[](Ball* b) { b->SetShield(1); }, [](Ball* b) { b->SetShield(0); }},
             {[](Ball* b) { b->SetBinaryStone(2); }, [](Ball* b) { b->SetBinaryStone(0); }},
             {[](Ball* b) { b->SetTurretRadius(1); }, [](Ball* b) { b->SetTurretRadius(0); }}}) {
        refuse(a);
        EXPECT_EQ(grid.matchMask(1, 2), 0u);
        allow(a);
        EXPECT_EQ(grid.matchMask(1, 2), 1u << 3);
    }
    a->SetColor(puzzle::COLOR_NONE);
    EXPECT_EQ(grid.colouredMask(1), 0u);

    // Moved to another cell: the old one is empty and the bubble tells the new one.
    grid[2][0] = a;
    grid[1][3] = nullptr;
    a->SetColor(5);
    EXPECT_EQ(grid.colourAt(1, 3), 0);
    EXPECT_EQ(grid.colourAt(2, 0), 5);
}

TEST_F(BoardGridTest, ABubbleDestroyedInItsCellLeavesItEmptyAndOneOutlivingTheGridIsLetGo) {
    BoardGrid grid;
    {
        eng::RefPtr<Ball> gone(new Ball(nullptr, 0.f, 0.f, 24.f, 24.f, 3));
        gone->release();
        grid[0][0] = gone.get();
        EXPECT_EQ(grid.colourAt(0, 0), 3);
    }
    EXPECT_EQ(grid.at(0, 0), nullptr);
    EXPECT_EQ(grid.colouredMask(0), 0u);
    {
        // Placed twice: only the second cell is told, and the first is never read again.
        eng::RefPtr<Ball> twice(new Ball(nullptr, 0.f, 0.f, 24.f, 24.f, 3));
        twice->release();
        grid[1][0] = twice.get();
        grid[1][1] = twice.get();
    }
    EXPECT_EQ(grid.at(1, 1), nullptr);
    grid.clear();

    Ball* kept = ball();
    {
        BoardGrid shortLived;
        shortLived[0][1] = kept;
    }
    kept->SetColor(4);  // tells no grid (under the sanitizers a freed grid would be caught)
    EXPECT_EQ(kept->GetColor(), 4);
}

TEST_F(BoardGridTest, TheRowIteratorSteps) {
    BoardGrid grid;
    for (int row = 0; row < 5; row += 2) grid[row][row] = ball();
    auto row = grid.begin();
    std::advance(row, 2);
    EXPECT_EQ(row->first, 4);
    EXPECT_EQ(row->second.begin()->first, 4);
    EXPECT_EQ(std::next(row), grid.end());
}

}  // namespace
