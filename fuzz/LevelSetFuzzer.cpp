// libFuzzer target: arbitrary bytes as a level-set file. The reader must never read past the end
// (the sanitizers watch) and must keep its promises on what it returns.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "board/LevelCell.h"
#include "board/LevelSetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const LevelSetReader::Result set = LevelSetReader::read(data, size);
    if (set.headRead != (size >= LevelSetReader::kHeadSize))
        std::abort();
    for (const level_class& level : set.levels) {
        // A decoded level holds exactly the cells its header names; a damaged one none at all.
        if (level.cells.size() != level.header.cellCount)
            std::abort();
        for (const uint64_t cell : level.cells) {
            if (cell >> 32)
                std::abort();
            if (LevelCell::fromWord(static_cast<uint32_t>(cell)).type > 31)
                std::abort();
        }
    }
    return 0;
}
