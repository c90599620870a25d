/*
 * Draws a bubble colour from a level's entries, or from a fixed list of six when there are none.
 */
#include "board/ColorPool.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace puzzle {

const std::vector<int>& ColorPool::Entries(const std::vector<int>& levelEntries) {
    static const std::vector<int> playable = {0, 1, 2, 3, 4, 5};
    if (!levelEntries.empty())
        return levelEntries;
    ENG_LOGW("board", "the level lists no colours; drawing from colours 1 to 6");
    return playable;
}

int ColorPool::DrawColor(const std::vector<int>& levelEntries) {
    const std::vector<int>& entries = Entries(levelEntries);
    // Entries never returns an empty list, so the remainder is defined; entry 0 becomes colour 1.
    return entries[static_cast<size_t>(std::rand()) % entries.size()] + 1;
}

}  // namespace puzzle
