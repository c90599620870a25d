#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/level_class.h"

// Decodes a level-set file (all integers little-endian; N levels, D dictionary words):
//   0 tag (4 ASCII bytes) | 4 reserved (2) | 6 N (u16) | 8 N record offsets (u32 each) |
//   8+4N reserved (1) | 9+4N D (u32) | 13+4N D word offsets (u32 each) | words and records anywhere.
// A record is a 27-byte schema_level and its cells; a cell is a byte k: 0 followed by the 4-byte
// word, or k = 1..255 naming the word of dictionary entry k - 1 (an empty cell when k - 1 >= D).
//
// Every read is checked against the size and nothing past the end is touched. A file whose head,
// offset table or dictionary table does not fit yields no level. A record that runs past the end,
// or uses a dictionary entry whose word lies past the end, keeps its slot as a level without cells,
// so level numbers never shift. Each fault found becomes one line in `problems`. Stateless; any
// thread.
class LevelSetReader {
public:
    static constexpr size_t kHeadSize = 8;
    // Only entries 0..254 can be named by a cell byte.
    static constexpr size_t kMaxDictionaryRefs = 255;

    struct Result {
        bool headRead = false;                  // the file held its first 8 bytes
        std::array<uint8_t, kHeadSize> head{};  // those bytes, zero when not read
        std::string tag;                        // the 4 tag bytes, up to a first NUL
        std::vector<level_class> levels;
        std::vector<std::string> problems;  // empty for a sound file
    };

    static Result read(const uint8_t* data, size_t size);
    static Result read(const std::vector<uint8_t>& bytes) { return read(bytes.data(), bytes.size()); }

    // Reads `fileName` through the file search paths and decodes it, logging each problem with the
    // file's name (a missing file is one problem). Game thread.
    static Result readFile(const std::string& fileName);
    // The same for `bytes`, the file `fileName` read by the caller (empty when it could not be).
    static Result decodeFile(const std::string& fileName, const std::vector<uint8_t>& bytes);

    // The set id: the tag, '_' and the hash in upper-case hexadecimal without leading zeros.
    static std::string formatSetId(const std::string& tag, uint32_t hash);
};
