/*
 * Builds a set of levels from one seed. generate() passes a single Random through makeLevel() for
 * each index; makeLevel() fills a Draft with plain bubbles and gaps, lets place() and
 * applyFeature() turn some bubbles into special ones, and then derives the header from the
 * finished cells. Since the generator's state is shared, each level depends on the draws before
 * it: adding, dropping or reordering one draw changes everything that follows for the same seed.
 */
#include "levelset/LevelGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "board/LevelCell.h"

namespace levelset {
namespace {

// splitmix64: small, fast, and the same on every platform.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1; n > 0.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // True with probability p.
    bool chance(double p) { return static_cast<double>(next() >> 11) * 0x1.0p-53 < p; }

private:
    uint64_t state_;
};

// The cell features, in the order the set introduces them.
enum Feature {
    // The numeric order matters: makeLevel() computes from it the level that introduces a feature.
    // A new entry goes before kFeatureCount, needs a case in applyFeature(), and shifts the levels
    // on which others first appear.
    kSecondColor,
    kIce,
    kStone,
    kShield,
    kSlime,
    kCountdown,
    kWater,
    kMulticolor,
    kBomb,
    kCloud,
    kFire,
    kWinged,
    kColoringBomb,
    kRandomizer,
    kRandomGroup,
    kSnow,
    kDiamond,
    kTurret,
    kBlackHole,
    kTransparent,
    kSlimeBomb,
    kBinaryStone,
    kRandomColor,
    kFeatureCount
};

constexpr int kColumns = level_class::kColumns;
constexpr int kMinRows = 4;
constexpr int kMinMoves = 15;

// What one level is made of while it is built.
struct Draft {
    std::vector<int> colors;  // the level's colours
    std::vector<uint64_t> cells;
};

// Matches the bare colour words makeLevel() writes; a gap (0) does not count.
bool isPlainBubble(uint64_t word) {
    return word >= 1 && word <= 6;
}

// Turns the plain bubble `word` into one with `feature`. `group` is the random-colour group
// shared by the cells of one placement.
uint64_t applyFeature(Feature feature, uint64_t word, const Draft& draft, int group, Random& random) {
    LevelCell cell = LevelCell::fromWord(static_cast<uint32_t>(word));
    switch (feature) {
        case kSecondColor: {
            // Draws until the colour differs from the bubble's own. This ends because makeLevel()
            // gives a draft at least two distinct colours; with one it would loop forever.
            int second = cell.type;
            while (second == cell.type)
                second =
                    draft.colors[static_cast<size_t>(random.below(static_cast<int>(draft.colors.size())))];
            cell.secondColor = second;
            break;
        }
        case kIce:
            cell.ice = 1 + random.below(3);
            break;
        case kStone:
            cell.type = 7;
            break;
        case kShield:
            cell.shield = 1 + random.below(3);
            break;
        case kSlime:
            cell.slime = true;
            break;
        case kCountdown:
            // Gives 3 to 15; 15 is also the highest countdown the JSON reader accepts.
            cell.countdown = 3 + random.below(13);
            break;
        case kWater:
            cell.water = true;
            break;
        case kMulticolor:
            cell.type = 8;
            break;
        case kBomb:
            cell.type = 14;
            break;
        case kCloud:
            cell.type = 13;
            break;
        case kFire:
            cell.fire = true;
            break;
        case kWinged:
            cell.winged = true;
            break;
        case kColoringBomb:
            cell.type = 15;
            break;
        case kRandomizer:
            cell.type = 16;
            break;
        case kRandomGroup:
            // The group is 0 to 8, so the types run from 17 to 25, just below the slime bombs at
            // 26 to 30.
            cell.type = 17 + group;
            break;
        case kSnow:
            cell.snow = true;
            break;
        case kDiamond:
            cell.type = 9;
            break;
        case kTurret:
            cell.turret = 1 + random.below(3);
            break;
        case kBlackHole:
            cell.type = 12;
            break;
        case kTransparent:
            cell.type = 10 + random.below(2);
            break;
        case kSlimeBomb:
            cell.type = 26 + random.below(5);
            break;
        case kBinaryStone:
            cell.binaryStone = 1 + random.below(2);
            break;
        case kRandomColor:
            cell.type = 31;
            break;
        case kFeatureCount:
            break;
    }
    return cell.toWord();
}

// Puts `feature` on up to `count` plain bubbles below the top row, which stays plain so the top
// can always be cleared.
void place(Feature feature, int count, Draft& draft, Random& random) {
    std::vector<size_t> candidates;
    for (size_t i = kColumns; i < draft.cells.size(); ++i)
        if (isPlainBubble(draft.cells[i]))
            candidates.push_back(i);
    // Drawn for every feature, though only kRandomGroup uses it; making the draw conditional would
    // change all later levels of a seed.
    const int group = random.below(9);
    for (int n = 0; n < count && !candidates.empty(); ++n) {
        const size_t pick = static_cast<size_t>(random.below(static_cast<int>(candidates.size())));
        const size_t at = candidates[pick];
        // The last candidate fills the hole, so a cell is picked at most once per call without
        // shifting the list. When candidates run out, fewer than `count` cells are changed.
        candidates[pick] = candidates.back();
        candidates.pop_back();
        draft.cells[at] = applyFeature(feature, draft.cells[at], draft, group, random);
    }
}

level_class makeLevel(int index, int count, Random& random) {
    // A set of one level counts as easiest, which also avoids dividing by zero.
    const double t = count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;  // difficulty 0..1
    // Colours and rows grow fastest early on, so a long set is not hundreds of two-colour levels.
    const double growth = std::sqrt(t);
    Draft draft;

    std::array<int, 6> palette{1, 2, 3, 4, 5, 6};
    // Shuffles the six colours so that the first colorCount of them are a random choice without
    // repeats.
    for (int i = 5; i > 0; --i)
        std::swap(palette[static_cast<size_t>(i)], palette[static_cast<size_t>(random.below(i + 1))]);
    // The factor 4.99 instead of 5 keeps the last level at 2 + 4 = 6 colours; 7 would run past the
    // palette. At t = 0.25 growth is 0.5, giving 2 + 2 = 4.
    const int colorCount = 2 + static_cast<int>(growth * 4.99);
    draft.colors.assign(palette.begin(), palette.begin() + colorCount);
    std::sort(draft.colors.begin(), draft.colors.end());

    // Runs from 4 or 5 rows on the first level to 4 + 8 + (0 or 1) = 12 or 13 on the last.
    const int rows = std::min(13, kMinRows + static_cast<int>(growth * 8.99) + random.below(2));
    draft.cells.resize(static_cast<size_t>(rows * kColumns));
    for (size_t i = 0; i < draft.cells.size(); ++i) {
        // The first column has no left neighbour in its row. Elsewhere a copy makes runs of one
        // colour, and it copies a gap as well.
        const bool sameAsLeft = i % kColumns != 0 && random.chance(0.45);
        draft.cells[i] =
            sameAsLeft ? draft.cells[i - 1]
                       : static_cast<uint64_t>(draft.colors[static_cast<size_t>(random.below(colorCount))]);
        // The first two rows get no gaps, and at t = 0 no row does.
        if (i >= 2 * kColumns && random.chance(0.08 * t))
            draft.cells[i] = 0;  // a gap
    }

    // Features first shown on this level, then the ones met before.
    std::vector<Feature> introduced;
    // Integer division spreads the 23 features over the set. With 10 levels, features 0 to 2 give
    // 0 and fall on the first level, feature 3 gives 30 / 23 = 1, and the last gives 220 / 23 = 9,
    // the final level.
    for (int f = 0; f < kFeatureCount; ++f)
        if (f * count / kFeatureCount == index)
            introduced.push_back(static_cast<Feature>(f));
    const int firstShow = introduced.size() > 3 ? 1 : 2;
    // New features go first, while the most plain bubbles are left to take them.
    for (const Feature feature : introduced) place(feature, firstShow, draft, random);
    // An earlier feature returns with a chance of 15% rising to 40%, on one bubble at first and on
    // 1 to 4 at t = 1.
    for (int f = 0; f < kFeatureCount; ++f)
        if (f * count / kFeatureCount < index && random.chance(0.15 + 0.25 * t))
            place(static_cast<Feature>(f), 1 + random.below(1 + static_cast<int>(t * 3)), draft, random);

    level_class level;
    schema_level& h = level.header;
    h.kind = 0;
    // Colour c sets bit c - 1: colours 2 and 5 give 2 + 16 = 18.
    for (const int c : draft.colors) h.colorMask |= static_cast<uint8_t>(1u << (c - 1));
    const auto bubbles = static_cast<int>(
        std::count_if(draft.cells.begin(), draft.cells.end(), [](uint64_t word) { return word != 0; }));
    // 44 bubbles give 22 + 5 = 27 moves at t = 0 and 11 + 5 = 16 at t = 1. The upper clamp keeps
    // the value within a byte.
    h.moves =
        static_cast<uint8_t>(std::clamp(static_cast<int>(bubbles * (0.5 - 0.25 * t)) + 5, kMinMoves, 255));
    h.star1 = static_cast<uint32_t>(bubbles);  // scores / 10: a pop is worth 10
    h.star2 = static_cast<uint32_t>(bubbles * 2);
    h.star3 = static_cast<uint32_t>(bubbles * 3);
    if (t > 0.3) {
        // 15 percent at t = 0.5, 25 on the last level. The three draws are independent, so a level
        // may get several of these or none.
        const int percent = 5 + static_cast<int>(20 * t);
        if (random.chance(0.1))
            h.halfColorPercent = static_cast<uint8_t>(percent);
        if (random.chance(0.1))
            h.slimePercent = static_cast<uint8_t>(percent);
        if (random.chance(0.1))
            h.snowPercent = static_cast<uint8_t>(percent);
    }
    h.royalRace = t > 0.5 && random.chance(0.05);
    if (random.chance(0.1)) {
        h.firstCannonColor =
            static_cast<uint8_t>(draft.colors[static_cast<size_t>(random.below(colorCount))]);
        h.secondCannonColor =
            static_cast<uint8_t>(draft.colors[static_cast<size_t>(random.below(colorCount))]);
    }
    // The size has to be read before the cells are moved out of the draft.
    h.cellCount = static_cast<uint16_t>(draft.cells.size());
    level.cells = std::move(draft.cells);
    return level;
}

}  // namespace

// A count of zero or less gives an empty set. The count also shapes each level through its
// difficulty, so a shorter set is not the beginning of a longer one.
std::vector<level_class> LevelGenerator::generate(int count, uint64_t seed) {
    Random random(seed);
    std::vector<level_class> levels;
    levels.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) levels.push_back(makeLevel(i, count, random));
    return levels;
}

}  // namespace levelset
