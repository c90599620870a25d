/*
 * Converts level sets to JSON text and back. dump() builds the text by hand, level by level and
 * cell by cell, through the append helpers. parse() lets cJSON build a tree, then readLevel() and
 * readCell() walk it, with Fields checking kinds and ranges; the first error ends the parse with a
 * message naming the place. A cell is written both as its packed word and as decoded fields, and
 * on reading the two must agree, so someone editing the fields by hand has to remove the word.
 */
#include "levelset/LevelSetJson.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "board/LevelCell.h"
#include "engine/base/JsonDocument.h"

namespace levelset {
namespace {

// The largest count that fits the 16-bit cellCount of the header.
constexpr long long kMaxCells = 0xFFFF;
// Scores are stored divided by 10, so the stored value stays within 24 bits.
constexpr long long kMaxStarScore = 0xFFFFFFLL * 10;

// --- dump --------------------------------------------------------------------------------------

void appendString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Six characters and the terminator take 7 bytes.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// Keys go out unescaped, so they must not hold quotes or backslashes; callers pass plain literals.
void appendKey(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\": ";
}

// Writes the separating comma itself, so the final member of an object must pass `last`, or the
// JSON ends in a stray comma.
void appendField(std::string& out, const char* key, long long value, bool last = false) {
    appendKey(out, key);
    out += std::to_string(value);
    if (!last)
        out += ", ";
}

void appendFlag(std::string& out, const char* key, bool value, bool last = false) {
    appendKey(out, key);
    out += value ? "true" : "false";
    if (!last)
        out += ", ";
}

void appendList(std::string& out, const char* key, const std::vector<long long>& values) {
    appendKey(out, key);
    out += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ", ";
        out += std::to_string(values[i]);
    }
    // The comma is unconditional, so a list cannot be the final member of its object.
    out += "], ";
}

// Row and column come from the position in the row-by-row cell list; readCell() reverses this with
// row * kColumns + col.
void appendCell(std::string& out, size_t index, uint32_t word) {
    const LevelCell cell = LevelCell::fromWord(word);
    out += '{';
    appendField(out, "row", static_cast<long long>(index / level_class::kColumns));
    appendField(out, "col", static_cast<long long>(index % level_class::kColumns));
    appendField(out, "word", word);
    appendField(out, "type", cell.type);
    appendField(out, "second_color", cell.secondColor);
    appendFlag(out, "slime", cell.slime);
    appendField(out, "shield", cell.shield);
    appendFlag(out, "water", cell.water);
    appendFlag(out, "fire", cell.fire);
    appendFlag(out, "winged", cell.winged);
    appendField(out, "ice", cell.ice);
    appendField(out, "countdown", cell.countdown);
    appendFlag(out, "snow", cell.snow);
    appendField(out, "turret", cell.turret);
    appendField(out, "binary_stone", cell.binaryStone, true);
    out += '}';
}

// "index" is for human readers: readLevel() ignores it, and the order of the list decides.
void appendLevel(std::string& out, size_t index, const level_class& level) {
    const schema_level& h = level.header;
    out += '{';
    appendField(out, "index", static_cast<long long>(index));
    appendField(out, "goal_type", h.goalType());
    appendField(out, "half_color_percent", h.halfColorPercent);
    appendField(out, "slime_percent", h.slimePercent);
    appendField(out, "snow_percent", h.snowPercent);
    appendFlag(out, "royal_race", h.royalRace);
    std::vector<long long> colors;
    for (const int c : h.colors()) colors.push_back(c);
    appendList(out, "colors", colors);
    // 10LL widens the product, which could overflow in 32 bits.
    appendList(out, "star_scores", {h.star1 * 10LL, h.star2 * 10LL, h.star3 * 10LL});
    appendField(out, "moves", h.moves);
    appendList(out, "cannon_colors", {h.firstCannonColor, h.secondCannonColor});
    appendField(out, "rows", level.rows());
    appendKey(out, "cells");
    out += '[';
    // Empty cells are written too.
    for (size_t i = 0; i < level.cells.size(); ++i) {
        if (i)
            out += ", ";
        appendCell(out, i, static_cast<uint32_t>(level.cells[i]));
    }
    out += "]}";
}

// --- parse -------------------------------------------------------------------------------------

// Reads one member of an object; an absent member leaves the value as it is. Each returns false
// with `error` set for a member of the wrong kind or out of range.
class Fields {
public:
    // Keeps a reference to `error` and a bare pointer to `object`, so both must outlive this
    // object. `where` becomes the prefix of its messages.
    Fields(const cJSON* object, std::string where, std::string& error)
        : object_(object), where_(std::move(where)), error_(error) {}

    bool has(const char* key) const { return cJSON_GetObjectItemCaseSensitive(object_, key) != nullptr; }

    // The range is checked on the double before the cast, because converting a double that long
    // long cannot hold is undefined. 3.0 passes, 3.5 does not.
    bool number(const char* key, long long min, long long max, long long& value) const {
        const cJSON* item = cJSON_GetObjectItemCaseSensitive(object_, key);
        if (!item)
            return true;
        if (!cJSON_IsNumber(item) || std::floor(item->valuedouble) != item->valuedouble ||
            item->valuedouble < static_cast<double>(min) || item->valuedouble > static_cast<double>(max))
            return fail(key,
                        "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        value = static_cast<long long>(item->valuedouble);
        return true;
    }

    // Numbers such as 0 and 1 are refused.
    bool flag(const char* key, bool& value) const {
        const cJSON* item = cJSON_GetObjectItemCaseSensitive(object_, key);
        if (!item)
            return true;
        if (!cJSON_IsBool(item))
            return fail(key, "must be true or false");
        value = cJSON_IsTrue(item);
        return true;
    }

    // A list of whole numbers in [min, max]; `count` > 0 demands that many entries.
    bool list(const char* key, long long min, long long max, size_t count,
              std::vector<long long>& values) const {
        const cJSON* item = cJSON_GetObjectItemCaseSensitive(object_, key);
        if (!item)
            return true;
        // Built up front because both the check of the list and that of its entries report it.
        const std::string what = "must be a list of " +
                                 (count ? std::to_string(count) + " " : std::string()) +
                                 "whole numbers from " + std::to_string(min) + " to " + std::to_string(max);
        if (!cJSON_IsArray(item) || (count && static_cast<size_t>(cJSON_GetArraySize(item)) != count))
            return fail(key, what);
        // Entries replace the caller's defaults instead of following them. If a later entry fails,
        // the list is left partly filled.
        values.clear();
        for (const cJSON* entry = item->child; entry; entry = entry->next) {
            if (!cJSON_IsNumber(entry) || std::floor(entry->valuedouble) != entry->valuedouble ||
                entry->valuedouble < static_cast<double>(min) ||
                entry->valuedouble > static_cast<double>(max))
                return fail(key, what);
            values.push_back(static_cast<long long>(entry->valuedouble));
        }
        return true;
    }

    // Returns false so that callers can report and leave in one statement.
    bool fail(const char* key, const std::string& what) const {
        error_ = where_ + ": \"" + key + "\" " + what;
        return false;
    }

private:
    const cJSON* object_;
    std::string where_;
    std::string& error_;
};

// A cell's fields on top of `cell`; true when every field given could be read.
bool readCellFields(const Fields& f, LevelCell& cell) {
    // number() works on long long while the cell holds int, so the values pass through locals that
    // start from the cell. A member left out thus keeps the value the cell came with, which
    // readCell() relies on when it compares against a word.
    long long type = cell.type, second = cell.secondColor, shield = cell.shield, ice = cell.ice,
              countdown = cell.countdown, turret = cell.turret, stone = cell.binaryStone;
    // The && chain stops at the first bad member, so the error names that one. The cell may then
    // be half updated; readCell() drops it.
    const bool ok = f.number("type", 0, 31, type) && f.number("second_color", 0, 7, second) &&
                    f.flag("slime", cell.slime) && f.number("shield", 0, 3, shield) &&
                    f.flag("water", cell.water) && f.flag("fire", cell.fire) &&
                    f.flag("winged", cell.winged) && f.number("ice", 0, 3, ice) &&
                    f.number("countdown", 0, 15, countdown) && f.flag("snow", cell.snow) &&
                    f.number("turret", 0, 15, turret) && f.number("binary_stone", 0, 2, stone);
    cell.type = static_cast<int>(type);
    cell.secondColor = static_cast<int>(second);
    cell.shield = static_cast<int>(shield);
    cell.ice = static_cast<int>(ice);
    cell.countdown = static_cast<int>(countdown);
    cell.turret = static_cast<int>(turret);
    cell.binaryStone = static_cast<int>(stone);
    return ok;
}

// Reads one cell and stores its word at the position given by row and col, so cells may come in
// any order. `cells` and `listed` grow together and keep equal lengths.
bool readCell(const cJSON* item, const std::string& where, std::vector<uint64_t>& cells,
              std::vector<bool>& listed, std::string& error) {
    if (!cJSON_IsObject(item)) {
        error = where + ": must be an object";
        return false;
    }
    const Fields f(item, where, error);
    if (!f.has("row") || !f.has("col")) {
        error = where + ": needs \"row\" and \"col\"";
        return false;
    }
    long long row = 0, col = 0;
    if (!f.number("row", 0, kMaxCells / level_class::kColumns, row) ||
        !f.number("col", 0, level_class::kColumns - 1, col))
        return false;
    const long long index = row * level_class::kColumns + col;
    // The row limit alone is not enough, since the last row may be only partly within the limit.
    // The highest index let through is 65534, so a level has at most 65535 cells.
    if (index >= kMaxCells)
        return f.fail("row", "puts the cell past the 65535 cells a level holds");

    uint32_t word = 0;
    if (f.has("word")) {
        // long long holds every 32-bit word, including those above the range of int.
        long long given = 0;
        if (!f.number("word", 0, UINT32_MAX, given))
            return false;
        word = static_cast<uint32_t>(given);
        const LevelCell decoded = LevelCell::fromWord(word);
        // Fields given are laid over the decoded word. Any that changes it contradicts the word
        // and is refused; fields that are left out cannot disagree.
        LevelCell stated = decoded;
        if (!readCellFields(f, stated))
            return false;
        if (!(stated == decoded)) {
            error = where + ": the fields disagree with \"word\" " + std::to_string(word) +
                    " (drop \"word\" to build the cell from its fields)";
            return false;
        }
    } else {
        // With no word, omitted fields keep the values of a default LevelCell.
        LevelCell cell;
        if (!readCellFields(f, cell))
            return false;
        word = cell.toWord();
    }
    const auto at = static_cast<size_t>(index);
    // Skipped positions become empty cells: a first cell at index 5 makes six entries, with 0 to 4
    // empty.
    if (at >= cells.size()) {
        cells.resize(at + 1, 0);
        listed.resize(at + 1, false);
    }
    // The word cannot show this, as an empty cell that was listed holds 0 just like one that was
    // not.
    if (listed[at]) {
        error = where + ": a second cell at row " + std::to_string(row) + ", col " + std::to_string(col);
        return false;
    }
    listed[at] = true;
    cells[at] = word;
    return true;
}

// Expects a fresh `level`: colour bits are only added and cells only grow, so leftovers would show
// through. parse() makes a new one for each item.
bool readLevel(const cJSON* item, const std::string& where, level_class& level, std::string& error) {
    if (!cJSON_IsObject(item)) {
        error = where + ": must be an object";
        return false;
    }
    const Fields f(item, where, error);
    schema_level& h = level.header;
    // These are the values of members left out: goal 1, no moves, no extra rows.
    long long goal = 1, half = 0, slime = 0, snow = 0, moves = 0, rows = 0;
    // The defaults have the lengths demanded below, so stars[2] and cannons[1] exist whether or
    // not the lists are given.
    std::vector<long long> colors, stars{0, 0, 0}, cannons{0, 0};
    if (!f.number("goal_type", 1, 4, goal) || !f.number("half_color_percent", 0, 127, half) ||
        !f.number("slime_percent", 0, 127, slime) || !f.number("snow_percent", 0, 127, snow) ||
        !f.flag("royal_race", h.royalRace) || !f.list("colors", 1, 6, 0, colors) ||
        !f.list("star_scores", 0, kMaxStarScore, 3, stars) || !f.number("moves", 0, 255, moves) ||
        !f.list("cannon_colors", 0, 7, 2, cannons) ||
        !f.number("rows", 0, kMaxCells / level_class::kColumns, rows))
        return false;
    // The range check above also lets 2 and 3 through. Of the two accepted goals, 1 is stored as
    // kind 0 and 4 as kind 1.
    if (goal != 1 && goal != 4)
        return f.fail("goal_type", "must be 1 or 4");
    // 1230 is kept as 123, while 1235 would lose its last digit in the division.
    for (const long long score : stars)
        if (score % 10 != 0)
            return f.fail("star_scores", "must be multiples of 10 (the file keeps score / 10)");
    h.kind = goal == 4 ? 1 : 0;
    h.halfColorPercent = static_cast<uint8_t>(half);
    h.slimePercent = static_cast<uint8_t>(slime);
    h.snowPercent = static_cast<uint8_t>(snow);
    // The OR makes a colour listed twice harmless: [2, 2] sets bit 1 once.
    for (const long long c : colors) h.colorMask |= static_cast<uint8_t>(1u << (c - 1));
    h.star1 = static_cast<uint32_t>(stars[0] / 10);
    h.star2 = static_cast<uint32_t>(stars[1] / 10);
    h.star3 = static_cast<uint32_t>(stars[2] / 10);
    h.moves = static_cast<uint8_t>(moves);
    h.firstCannonColor = static_cast<uint8_t>(cannons[0]);
    h.secondCannonColor = static_cast<uint8_t>(cannons[1]);

    std::vector<bool> listed;
    const cJSON* cells = cJSON_GetObjectItemCaseSensitive(item, "cells");
    if (cells && !cJSON_IsArray(cells))
        return f.fail("cells", "must be a list");
    int n = 0;
    for (const cJSON* cell = cells ? cells->child : nullptr; cell; cell = cell->next, ++n)
        if (!readCell(cell, where + ", cell " + std::to_string(n), level.cells, listed, error))
            return false;
    // "rows" is a minimum that keeps empty rows at the end; it does not cut off cells listed
    // further down.
    const auto minimum = static_cast<size_t>(rows * level_class::kColumns);
    if (level.cells.size() < minimum)
        level.cells.resize(minimum, 0);
    // Lossless, because readCell() and the limit on "rows" both hold the size to 65535.
    h.cellCount = static_cast<uint16_t>(level.cells.size());
    return true;
}

}  // namespace

// "set_id" is written for other readers; parse() does not look at it. The tag is not checked here,
// so one longer than 4 characters gives text that parse() refuses.
std::string LevelSetJson::dump(const std::string& tag, const std::string& setId,
                               const std::vector<level_class>& levels) {
    std::string out = "{";
    appendKey(out, "tag");
    appendString(out, tag);
    out += ", ";
    appendKey(out, "set_id");
    appendString(out, setId);
    out += ", ";
    appendKey(out, "levels");
    out += '[';
    for (size_t i = 0; i < levels.size(); ++i) {
        if (i)
            out += ", ";
        // Numbered from 1, as in the error messages of parse().
        appendLevel(out, i + 1, levels[i]);
    }
    out += "]}\n";
    return out;
}

// Returns a whole set or nothing: one bad level discards those read before it, and `error` then
// says why.
std::optional<LevelSetJson::Set> LevelSetJson::parse(const std::string& text, std::string& error) {
    // The cJSON pointers below point into this tree, so it must live until the last level is read.
    const eng::JsonDocument root = eng::parseJson(text);
    if (!root || !cJSON_IsObject(root.get())) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Set set;
    const cJSON* tag = cJSON_GetObjectItemCaseSensitive(root.get(), "tag");
    // cJSON_IsString() is false for null, so a missing tag ends here too.
    if (!cJSON_IsString(tag)) {
        error = "\"tag\" must be a text of 1 to 4 ASCII characters";
        return std::nullopt;
    }
    set.tag = tag->valuestring;
    if (set.tag.empty() || set.tag.size() > 4) {
        error = "\"tag\" must be a text of 1 to 4 ASCII characters";
        return std::nullopt;
    }
    for (const char c : set.tag) {
        // Through the unsigned cast, bytes from 0x80 up also fail, which leaves printable ASCII.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            error = "\"tag\" must be a text of 1 to 4 ASCII characters";
            return std::nullopt;
        }
    }
    const cJSON* levels = cJSON_GetObjectItemCaseSensitive(root.get(), "levels");
    if (!cJSON_IsArray(levels)) {
        error = "\"levels\" must be a list";
        return std::nullopt;
    }
    // Levels are counted from 1 in messages, while readLevel() counts cells from 0.
    int n = 1;
    for (const cJSON* item = levels->child; item; item = item->next, ++n) {
        level_class level;
        if (!readLevel(item, "level " + std::to_string(n), level, error))
            return std::nullopt;
        set.levels.push_back(std::move(level));
    }
    return set;
}

}  // namespace levelset
