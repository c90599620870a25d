#pragma once

#include <vector>

namespace puzzle {

// The colours a level draws its bubbles from. A level builder keeps its colours as entries
// (colour - 1); a level that lists none would leave every draw without a candidate, so it draws
// from the six playable colours instead (logged). Pure apart from rand(); game thread.
class ColorPool {
public:
    // `levelEntries` itself, or the entries 0..5 (colours 1-6) when it is empty (logged).
    static const std::vector<int>& Entries(const std::vector<int>& levelEntries);
    // A colour (entry + 1) of Entries(levelEntries), at rand() % its size.
    static int DrawColor(const std::vector<int>& levelEntries);
};

}  // namespace puzzle
