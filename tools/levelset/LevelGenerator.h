#pragma once

#include <cstdint>
#include <vector>

#include "board/level_class.h"

namespace levelset {

// Makes playable levels for the default sets: goal "clear the top" (header kind 0), 2 to 6
// colours, at least 15 moves, growing in rows, colours and special bubbles from the first level to
// the last. Every cell feature (each special type and each state bit) is introduced on one level
// of the set, spread evenly, and turns up now and then after it. The same count and seed give the
// same levels on every machine (a generator of our own, no library distributions). Stateless;
// any thread.
class LevelGenerator {
public:
    static std::vector<level_class> generate(int count, uint64_t seed);
};

}  // namespace levelset
