#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/level_class.h"

namespace levelset {

// Writes levels as a level-set file in the layout LevelSetReader decodes: the head (tag, two zero
// reserved bytes, the level count), the record offsets, a zero reserved byte, the dictionary (its
// count, offsets and words), then the records. Words used more than once in the whole set go
// through the dictionary (the 255 most used, ties by the smaller word), every other word inline.
// Each header's cell count is taken from its cells. Stateless; any thread.
class LevelSetWriter {
public:
    // Null with `error` set when the set cannot be stored: a tag longer than 4 bytes, more than
    // 65535 levels or a level with more than 65535 cells.
    static std::optional<std::vector<uint8_t>> write(const std::string& tag,
                                                     const std::vector<level_class>& levels,
                                                     std::string& error);
};

}  // namespace levelset
