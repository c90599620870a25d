/*
 * Lays frames out in one pass with a moving cursor, starting a new row when the next frame and its
 * gap would pass maxWidth.
 */
#include "artgen/SheetPacker.h"

#include <algorithm>

namespace artgen {

SheetPacker::Layout SheetPacker::pack(const std::vector<Size>& sizes, int maxWidth, int gap) {
    Layout layout;
    int x = gap, y = gap, rowHeight = 0;
    for (const Size& size : sizes) {
        // Without x > gap, an overwide frame would leave an empty row above it.
        if (x > gap && x + size.width + gap > maxWidth) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        layout.places.push_back({x, y});
        x += size.width + gap;
        rowHeight = std::max(rowHeight, size.height);
        layout.width = std::max(layout.width, x);
    }
    layout.height = y + rowHeight + gap;
    return layout;
}

}  // namespace artgen
