/*
 * Converts level results to the stored text form and back. Writing makes one entry per call,
 * closed by its own '/', so a caller can join entries by plain appending. Reading cuts the text at
 * '/', then each piece at '_', and converts the fields separately, so a damaged field costs only
 * its default and not the whole entry.
 */
#include "board/LevelResultsText.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// `field` as a whole decimal int (an optional '-' and digits); `fallback` for anything else,
// also on overflow.
int parseField(const std::string& field, int fallback) {
    // A lone "-" has nothing after its digits start, so it gets the fallback just as an empty
    // field does.
    const size_t digitsStart = !field.empty() && field[0] == '-' ? 1 : 0;
    if (field.size() == digitsStart ||
        field.find_first_not_of("0123456789", digitsStart) != std::string::npos)
        return fallback;
    // strtoll leaves errno alone on success, so an old ERANGE would otherwise reject a good value.
    errno = 0;
    const long long value = std::strtoll(field.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return fallback;
    return static_cast<int>(value);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // A separator at the end yields a last empty piece: "a/b/" gives "a", "b" and "".
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

}  // namespace

std::string LevelResultsText::formatEntry(int level, int stars, int score) {
    // With 32-bit ints the longest entry takes 43 bytes: 6 for "level_", three numbers of up to
    // 11, two '_', the '/' and the NUL.
    char entry[64];
    std::snprintf(entry, sizeof entry, "level_%d_%d_%d/", level, stars, score);
    return entry;
}

std::vector<LevelResultsText::Entry> LevelResultsText::parse(const std::string& text) {
    std::vector<Entry> entries;
    for (const std::string& piece : split(text, '/')) {
        if (piece.empty())
            continue;
        const std::vector<std::string> fields = split(piece, '_');
        auto field = [&fields](size_t i) { return i < fields.size() ? fields[i] : std::string(); };
        Entry entry;
        entry.level = parseField(field(1), 0);
        entry.stars = parseField(field(2), -1);
        entry.score = parseField(field(3), -1);
        entries.push_back(entry);
    }
    return entries;
}
