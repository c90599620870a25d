#pragma once

namespace puzzle {

// The six neighbours of a grid cell as offsets, chosen by the parity of the cell's row: odd rows
// sit half a bubble to the right, so their upper and lower neighbours are the same column and the
// next one; even rows', the same column and the previous one. The order is the one the match
// search and the drop visit them in: (r-1, c), (r-1, c+d), (r+1, c), (r+1, c+d), (r, c-1),
// (r, c+1), with d = +1 on odd rows and -1 on even rows.
struct HexNeighbours {
    struct Offset {
        int row;
        int col;
    };
    static constexpr int kCount = 6;

    // The offsets for a cell of `row` (negative rows follow the same parity rule).
    static constexpr const Offset* of(int row) { return kTable[row & 1]; }

private:
    static constexpr Offset kTable[2][kCount] = {
        {{-1, 0}, {-1, -1}, {1, 0}, {1, -1}, {0, -1}, {0, 1}},
        {{-1, 0}, {-1, 1}, {1, 0}, {1, 1}, {0, -1}, {0, 1}},
    };
};

}  // namespace puzzle
