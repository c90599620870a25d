#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Level-set files laid out byte by byte for the reader's tests, with a dictionary and records in
// any mix, apart from the tool's writer so the two cannot share a mistake.
namespace levelbytes {

inline void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 27-byte record header holding only the cell count and the moves.
inline std::vector<uint8_t> header(uint16_t cells, uint8_t moves = 0) {
    std::vector<uint8_t> bytes(27, 0);
    bytes[14] = moves;
    bytes[25] = static_cast<uint8_t>(cells);
    bytes[26] = static_cast<uint8_t>(cells >> 8);
    return bytes;
}

// A record: `head` followed by the cell bytes.
inline std::vector<uint8_t> record(std::vector<uint8_t> head, const std::vector<uint8_t>& cells) {
    head.insert(head.end(), cells.begin(), cells.end());
    return head;
}

// A whole file: tag, the reserved bytes EF BE, N, the record offsets, a reserved byte, the
// dictionary's count, offsets and words, then the records in order.
inline std::vector<uint8_t> file(const std::string& tag, const std::vector<std::vector<uint8_t>>& records,
                                 const std::vector<uint32_t>& dictionary = {}) {
    std::vector<uint8_t> out(tag.begin(), tag.end());
    out.resize(4, 0);
    put16(out, 0xBEEF);
    put16(out, static_cast<uint32_t>(records.size()));
    const size_t wordsAt = 8 + 4 * records.size() + 1 + 4 + 4 * dictionary.size();
    size_t recordAt = wordsAt + 4 * dictionary.size();
    for (const auto& r : records) {
        put32(out, static_cast<uint32_t>(recordAt));
        recordAt += r.size();
    }
    out.push_back(0);
    put32(out, static_cast<uint32_t>(dictionary.size()));
    for (size_t j = 0; j < dictionary.size(); ++j) put32(out, static_cast<uint32_t>(wordsAt + 4 * j));
    for (const uint32_t word : dictionary) put32(out, word);
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

}  // namespace levelbytes
