/*
 * Encodes a set into one growing byte buffer, after checking that the counts fit their fields.
 * Words are counted over all levels first, because the dictionary precedes the records that refer
 * to it. The table of record offsets is reserved as zeros and filled in as the records are
 * appended. Offsets count from the start of the buffer, and integers written here go low byte
 * first.
 */
#include "levelset/LevelSetWriter.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "board/LevelSetReader.h"

namespace levelset {
namespace {

// Level counts and cell counts are both stored in 16 bits.
constexpr size_t kMaxCount = 0xFFFF;

// Overwrites bytes that must already exist; 0x0102 becomes 02 01.
void put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void append32(std::vector<uint8_t>& out, uint32_t value) {
    out.resize(out.size() + 4);
    put32(out, out.size() - 4, value);
}

// The words worth a dictionary entry, most used first.
std::vector<uint32_t> dictionaryWords(const std::vector<level_class>& levels) {
    // Only the low 32 bits of a cell are its stored word. The map runs through the words in
    // ascending order, and the stable sort below keeps that order among equal counts, so the same
    // levels give the same dictionary.
    std::map<uint32_t, size_t> uses;
    for (const level_class& level : levels)
        for (const uint64_t cell : level.cells) ++uses[static_cast<uint32_t>(cell)];
    std::vector<std::pair<uint32_t, size_t>> repeated;
    // An entry costs 8 bytes (offset and word) plus 1 per use, an inline word 5 per use. One use
    // would cost 9 against 5, two break even at 10, and three save 4.
    for (const auto& [word, count] : uses)
        if (count > 1)
            repeated.emplace_back(word, count);
    std::stable_sort(repeated.begin(), repeated.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // Cut after sorting, so the least used words are the ones that go inline.
    if (repeated.size() > LevelSetReader::kMaxDictionaryRefs)
        repeated.resize(LevelSetReader::kMaxDictionaryRefs);
    std::vector<uint32_t> words;
    for (const auto& entry : repeated) words.push_back(entry.first);
    return words;
}

}  // namespace

std::optional<std::vector<uint8_t>> LevelSetWriter::write(const std::string& tag,
                                                          const std::vector<level_class>& levels,
                                                          std::string& error) {
    if (tag.size() > 4) {
        error = "the tag \"" + tag + "\" is longer than 4 bytes";
        return std::nullopt;
    }
    if (levels.size() > kMaxCount) {
        error = "a set holds at most 65535 levels, not " + std::to_string(levels.size());
        return std::nullopt;
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].cells.size() > kMaxCount) {
            error = "level " + std::to_string(i + 1) + " has " + std::to_string(levels[i].cells.size()) +
                    " cells, more than 65535";
            return std::nullopt;
        }
    }

    const std::vector<uint32_t> words = dictionaryWords(levels);
    std::unordered_map<uint32_t, uint8_t> reference;  // word -> cell byte
    // References start at 1 because a cell byte of 0 announces an inline word; the 255th word
    // still fits the byte.
    for (size_t j = 0; j < words.size(); ++j) reference[words[j]] = static_cast<uint8_t>(j + 1);

    // The zero fill also supplies the reserved bytes and pads a tag shorter than 4 bytes.
    std::vector<uint8_t> out(LevelSetReader::kHeadSize + 4 * levels.size() + 1, 0);
    std::copy(tag.begin(), tag.end(), out.begin());
    put16(out, 6, static_cast<uint32_t>(levels.size()));
    append32(out, static_cast<uint32_t>(words.size()));
    // The words start after the offsets: with 3 words and the count ending at byte 100, they lie
    // at 112, 116 and 120.
    const size_t wordsAt = out.size() + 4 * words.size();
    for (size_t j = 0; j < words.size(); ++j) append32(out, static_cast<uint32_t>(wordsAt + 4 * j));
    for (const uint32_t word : words) append32(out, word);

    for (size_t i = 0; i < levels.size(); ++i) {
        // Must run before the record is appended, while the buffer's size is still the record's
        // start.
        put32(out, LevelSetReader::kHeadSize + 4 * i, static_cast<uint32_t>(out.size()));
        // A copy, so the caller's header keeps its own cell count.
        schema_level header = levels[i].header;
        header.cellCount = static_cast<uint16_t>(levels[i].cells.size());
        out.resize(out.size() + schema_level::kSize);
        // The address is taken after the resize, which may move the buffer.
        header.toBytes(out.data() + out.size() - schema_level::kSize);
        for (const uint64_t cell : levels[i].cells) {
            const uint32_t word = static_cast<uint32_t>(cell);
            const auto found = reference.find(word);
            if (found != reference.end()) {
                out.push_back(found->second);
            } else {
                out.push_back(0);
                append32(out, word);
            }
        }
    }
    // Offsets cast to 32 bits above could have wrapped in a larger set. None exceeds the final
    // size, so this one test covers them all, and a buffer that fails it is dropped.
    if (out.size() > UINT32_MAX) {
        error = "the set needs " + std::to_string(out.size()) + " bytes, more than 32-bit offsets reach";
        return std::nullopt;
    }
    return out;
}

}  // namespace levelset
