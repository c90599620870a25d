#include "board/LevelSetReader.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace {

constexpr const char* kModule = "levels";
// A broken file can hold thousands of broken records; the log names the first few.
constexpr size_t kLoggedProblems = 20;

uint32_t u32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    char line[256];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(line, sizeof line, pattern, args);
    va_end(args);
    return line;
}

// The dictionary words a cell byte can name, resolved once per file.
struct Dictionary {
    uint64_t count = 0;  // D as stored
    std::array<uint32_t, LevelSetReader::kMaxDictionaryRefs> words{};
    std::array<bool, LevelSetReader::kMaxDictionaryRefs> readable{};
    // By cell byte k = 1..255: the word it gives (0 for an empty cell), and whether it names an
    // entry whose word lies past the end. Entry 0 is the inline byte's and stays 0.
    std::array<uint32_t, 256> wordOf{};
    std::array<uint8_t, 256> unreadable{};

    void resolveCellBytes() {
        for (size_t entry = 0; entry < LevelSetReader::kMaxDictionaryRefs && entry < count; ++entry) {
            wordOf[entry + 1] = readable[entry] ? words[entry] : 0;
            unreadable[entry + 1] = readable[entry] ? 0 : 1;
        }
    }
};

// Decodes `count` cells from `p` into `out` when they cannot run past the end even if every cell
// were an inline word, without a branch per cell kind; returns the byte after the last cell, or
// 0 when a cell names an unreadable dictionary word (nothing else can be wrong there).
size_t decodeFittingCells(const uint8_t* data, size_t p, size_t count, const Dictionary& dictionary,
                          uint64_t* out) {
    uint8_t unreadable = 0;
    size_t i = 0;
    while (i < count) {
        // Eight dictionary cells in a row (no inline word among them) are eight independent
        // lookups; the walk byte by byte waits on each cell's kind to find the next. Eight more
        // cells have at least 40 bytes left in a record that fits.
        if (count - i >= 8) {
            uint64_t eight;
            std::memcpy(&eight, data + p, sizeof eight);
            constexpr uint64_t kOnes = 0x0101010101010101ull;
            if (((eight - kOnes) & ~eight & (kOnes << 7)) == 0) {
                for (size_t j = 0; j < 8; ++j) {
                    const uint8_t k = data[p + j];
                    out[i + j] = dictionary.wordOf[k];
                    unreadable |= dictionary.unreadable[k];
                }
                p += 8;
                i += 8;
                continue;
            }
        }
        const uint8_t k = data[p];
        // Inside the record's bytes whatever k is: the record could hold an inline word here.
        const uint32_t inlineWord = u32(data + p + 1);
        out[i] = k == 0 ? inlineWord : dictionary.wordOf[k];
        unreadable |= dictionary.unreadable[k];
        p += k == 0 ? 5 : 1;
        ++i;
    }
    return unreadable ? 0 : p;
}

// Decodes the record at `offset` into `level`; "" on success, else what was wrong (and `level`
// untouched).
std::string decodeLevel(const uint8_t* data, size_t size, uint64_t offset, const Dictionary& dictionary,
                        level_class& level) {
    if (offset > size || size - offset < schema_level::kSize)
        return format("record at offset %" PRIu64 " runs past the end of the file (%zu bytes)", offset, size);
    level_class decoded;
    decoded.header = schema_level::fromBytes(data + offset);
    const size_t count = decoded.header.cellCount;
    size_t p = static_cast<size_t>(offset) + schema_level::kSize;
    // Every cell takes at least a byte, so a count the file cannot hold reserves no more than it could.
    decoded.cells.resize(std::min(count, size - p));
    uint64_t* out = decoded.cells.data();
    // A record that fits even if every cell were an inline word needs no check per cell; when one
    // names an unreadable word, the checked walk below finds which.
    const bool fits = (size - p) / 5 >= count;
    if (fits && decodeFittingCells(data, p, count, dictionary, out) != 0) {
        level = std::move(decoded);
        return "";
    }
    for (size_t i = 0; i < count; ++i) {
        if (!fits && p >= size)
            return format("cell %zu of %zu at offset %zu is past the end of the file", i, count, p);
        const uint8_t k = data[p];
        uint32_t word = 0;
        if (k == 0) {
            if (!fits && size - p < 5)
                return format("inline word of cell %zu at offset %zu runs past the end of the file", i,
                              p + 1);
            word = u32(data + p + 1);
            p += 5;
        } else {
            const size_t entry = k - 1u;
            p += 1;
            if (entry < dictionary.count) {
                if (!dictionary.readable[entry])
                    return format("cell %zu uses dictionary entry %zu, whose word lies past the end", i,
                                  entry);
                word = dictionary.words[entry];
            }
        }
        out[i] = word;
    }
    level = std::move(decoded);
    return "";
}

}  // namespace

LevelSetReader::Result LevelSetReader::read(const uint8_t* data, size_t size) {
    Result result;
    if (size < kHeadSize) {
        result.problems.push_back(format("the file has %zu bytes, fewer than its 8-byte head", size));
        return result;
    }
    result.headRead = true;
    std::memcpy(result.head.data(), data, kHeadSize);
    result.tag.assign(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), 4));

    const uint64_t levelCount = uint64_t{data[6]} | uint64_t{data[7]} << 8;
    const uint64_t countAt = kHeadSize + 4 * levelCount + 1;
    if (countAt + 4 > size) {
        result.problems.push_back(format("the offsets of %" PRIu64
                                         " levels and the dictionary count need %" PRIu64
                                         " bytes, the file has %zu",
                                         levelCount, countAt + 4, size));
        return result;
    }
    Dictionary dictionary;
    dictionary.count = u32(data + countAt);
    const uint64_t tableAt = countAt + 4;
    if (tableAt + 4 * dictionary.count > size) {
        result.problems.push_back(format("the offsets of %" PRIu64 " dictionary words need %" PRIu64
                                         " bytes, the file has %zu",
                                         dictionary.count, tableAt + 4 * dictionary.count, size));
        return result;
    }
    const size_t named =
        dictionary.count < kMaxDictionaryRefs ? static_cast<size_t>(dictionary.count) : kMaxDictionaryRefs;
    for (size_t j = 0; j < named; ++j) {
        const uint64_t at = u32(data + tableAt + 4 * j);
        dictionary.readable[j] = at <= size && size - at >= 4;
        if (dictionary.readable[j])
            dictionary.words[j] = u32(data + at);
        else
            result.problems.push_back(format("dictionary entry %zu points at offset %" PRIu64
                                             ", past the end of the file (%zu bytes)",
                                             j, at, size));
    }
    dictionary.resolveCellBytes();

    result.levels.resize(static_cast<size_t>(levelCount));
    for (size_t i = 0; i < result.levels.size(); ++i) {
        const uint64_t offset = u32(data + kHeadSize + 4 * i);
        const std::string problem = decodeLevel(data, size, offset, dictionary, result.levels[i]);
        if (!problem.empty())
            result.problems.push_back(format("level %zu: %s", i + 1, problem.c_str()));
    }
    return result;
}

LevelSetReader::Result LevelSetReader::readFile(const std::string& fileName) {
    return decodeFile(fileName, eng::FileUtils::getInstance()->getDataFromFile(fileName));
}

LevelSetReader::Result LevelSetReader::decodeFile(const std::string& fileName,
                                                  const std::vector<uint8_t>& bytes) {
    Result result = bytes.empty() ? Result{} : read(bytes);
    if (bytes.empty())
        result.problems.push_back("missing or empty");
    for (size_t i = 0; i < result.problems.size() && i < kLoggedProblems; ++i)
        ENG_LOGW(kModule, "level set %s: %s", fileName.c_str(), result.problems[i].c_str());
    if (result.problems.size() > kLoggedProblems)
        ENG_LOGW(kModule, "level set %s: %zu more problems", fileName.c_str(),
                 result.problems.size() - kLoggedProblems);
    return result;
}

std::string LevelSetReader::formatSetId(const std::string& tag, uint32_t hash) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(hash));
    return tag + "_" + hex;
}
