#pragma once

#include <utility>
#include <vector>

namespace puzzle {

// The board's hexagonal grid as (row, column) cells: odd rows sit half a bubble to the right of
// even rows, so a cell's neighbours above and below depend on its row's parity. Pure functions of
// their arguments (the rings also write debug lines); any thread. Cells are not checked against a
// board's size: a negative or too-large cell is returned like any other unless stated.
class HexGrid {
public:
    using Cell = std::pair<int, int>;  // (row, column)
    struct Offset {
        int row;
        int col;
    };
    static constexpr int kNeighbourCount = 6;

    // One step to a neighbour.
    enum class Step { UpRight, Right, DownRight, DownLeft, Left, UpLeft };

    // Moves (row, col) one step. Going up or down from an odd row keeps the column on the left
    // side and moves one column right on the right side; from an even row the left side moves one
    // column left and the right side keeps it.
    static void move(Step step, int& row, int& col);
    // "up-right", "right", ... for log lines.
    static const char* stepName(Step step);

    // The cells around (row, col) up to ring `radius` (radius 1: the six neighbours; 0 or less:
    // none). Each ring k starts k cells to the left of the centre and is walked k steps in each
    // direction in turn: up-right, right, down-right, down-left, left, up-left; a cell is listed
    // when the step reaches it, so ring 1 comes out as the up-left, up-right, right, down-right,
    // down-left and left neighbours. Cells with a negative row or column are left out. Writes one
    // debug line per listed cell, named by the step that reached it.
    static std::vector<Cell> ringCells(int row, int col, int radius);
    // Ring 1 of ringCells (the same cells, order and debug lines) held in place, for the pop's
    // per-bubble walks, which must not allocate.
    struct Ring {
        Cell cells[kNeighbourCount];
        int count = 0;
        const Cell* begin() const { return cells; }
        const Cell* end() const { return cells + count; }
    };
    static Ring ringOne(int row, int col);
    // The six neighbours in the order the match search and the drop visit them: (r-1, c),
    // (r-1, c+d), (r+1, c), (r+1, c+d), (r, c-1), (r, c+1), d = +1 on odd rows, -1 on even rows.
    // Negative cells are included.
    static std::vector<Cell> neighbours(int row, int col);
    // The same six as offsets from a cell of `row` (kNeighbourCount of them, negative rows follow
    // the same parity rule), for the searches that must not allocate. Every step and walk above
    // reads this one table.
    static constexpr const Offset* neighbourOffsets(int row) { return kNeighbourTable[row & 1]; }

private:
    static constexpr Offset kNeighbourTable[2][kNeighbourCount] = {
        {{-1, 0}, {-1, -1}, {1, 0}, {1, -1}, {0, -1}, {0, 1}},  // even rows: d = -1
        {{-1, 0}, {-1, 1}, {1, 0}, {1, 1}, {0, -1}, {0, 1}},    // odd rows: d = +1
    };
};

}  // namespace puzzle
