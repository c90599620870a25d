#pragma once

#include <vector>

namespace artgen {

// Places frames of a sheet in rows, left to right in the given order, with a gap between frames and
// around the border so filtering never mixes neighbours.
class SheetPacker {
public:
    struct Place {
        int x, y;
    };
    struct Layout {
        int width = 0;
        int height = 0;
        std::vector<Place> places;  // one per input size, same order
    };
    struct Size {
        int width, height;
    };

    // Rows are at most `maxWidth` wide unless a single frame is wider.
    static Layout pack(const std::vector<Size>& sizes, int maxWidth = 1024, int gap = 2);
};

}  // namespace artgen
