#pragma once

#include <cstdint>
#include <vector>

#include "board/schema_level.h"

// One level decoded from a level-set file: its header and its cells, row by row, 11 to a row
// (cell i is row i / 11, column i % 11). Each cell holds the 32 bits of its cell word (LevelCell)
// in the low half, the upper half zero. A level whose record was damaged has no cells and a zero
// header. A plain value; any thread.
struct level_class {
    static constexpr int kColumns = 11;

    schema_level header;
    std::vector<uint64_t> cells;

    // Whole rows only: a partial last row does not count.
    int rows() const { return static_cast<int>(cells.size()) / kColumns; }

    bool operator==(const level_class&) const = default;
};
