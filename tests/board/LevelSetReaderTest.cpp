#include "board/LevelSetReader.h"

#include <gtest/gtest.h>

#include <tuple>

#include "board/LevelCell.h"
#include "board/LevelSetLayout.h"

namespace {

using levelbytes::file;
using levelbytes::header;
using levelbytes::record;

// Three levels using inline words and the dictionary [0x11, 0x01, 0x2A7].
std::vector<uint8_t> soundSet() {
    return file("ABCD",
                {record(header(3, 20), {0, 0x01, 0, 0, 0, /*dictionary*/ 3, 1}),
                 record(header(2, 21), {2, 0, 0xFF, 0xFF, 0xFF, 0xFF}), record(header(0, 22), {})},
                {0x11, 0x01, 0x2A7});
}

TEST(LevelSetReader, DecodesInlineAndDictionaryCells) {
    const LevelSetReader::Result set = LevelSetReader::read(soundSet());
    EXPECT_TRUE(set.problems.empty());
    EXPECT_EQ(set.tag, "ABCD");
    ASSERT_EQ(set.levels.size(), 3u);
    // 0 then 01 00 00 00 is a dark-blue bubble; k = 3 the third dictionary word; k = 1 the first.
    EXPECT_EQ(set.levels[0].cells, (std::vector<uint64_t>{1, 0x2A7, 0x11}));
    // The full 32 bits of an inline word land in the low half of the cell.
    EXPECT_EQ(set.levels[1].cells, (std::vector<uint64_t>{0x01, 0xFFFFFFFFull}));
    EXPECT_TRUE(set.levels[2].cells.empty());
    EXPECT_EQ(set.levels[2].header.moves, 22);
    const std::array<uint8_t, 8> head{'A', 'B', 'C', 'D', 0xEF, 0xBE, 3, 0};
    EXPECT_EQ(set.head, head);
}

TEST(LevelSetReader, IndexPastTheDictionaryIsAnEmptyCellInPlace) {
    const auto bytes = file("ABCD", {record(header(3), {1, 4, 200})}, {7, 8, 9});
    const LevelSetReader::Result set = LevelSetReader::read(bytes);
    EXPECT_TRUE(set.problems.empty());
    ASSERT_EQ(set.levels.size(), 1u);
    EXPECT_EQ(set.levels[0].cells, (std::vector<uint64_t>{7, 0, 0}));
}

TEST(LevelSetReader, PartialLastRowKeepsItsCellsButNoRow) {
    std::vector<uint8_t> cells(25, 2);  // 25 cells of dictionary word 2
    const auto bytes = file("ROWS", {record(header(25), cells)}, {5, 6});
    const LevelSetReader::Result set = LevelSetReader::read(bytes);
    ASSERT_EQ(set.levels.size(), 1u);
    EXPECT_EQ(set.levels[0].cells.size(), 25u);
    EXPECT_EQ(set.levels[0].rows(), 2);
    EXPECT_EQ(set.levels[0].cells[24], 6u);
}

// A long record decodes the same whether the bytes after it allow the walk without checks (runs of
// dictionary cells eight at a time) or not (the record ends the file), and an unreadable word used
// inside such a run damages the level either way.
TEST(LevelSetReader, LongRecordsDecodeAlikeWithAndWithoutRoomAfterThem) {
    const std::vector<uint8_t> cells{1,    2, 3, 1, 2, 3, 1, 2, 0, 0x01, 0x00, 0xCD,
                                     0xAB, 3, 3, 3, 3, 3, 3, 3, 3, 3,    250,  1};
    const std::vector<uint64_t> expected{10, 11, 12, 10, 11, 12, 10, 11, 0xABCD0001, 12,
                                         12, 12, 12, 12, 12, 12, 12, 12, 0,          10};
    const std::vector<uint8_t> tight = file("LONG", {record(header(20), cells)}, {10, 11, 12});
    std::vector<uint8_t> roomy = tight;
    roomy.resize(roomy.size() + 100, 0);
    std::vector<uint8_t> brokenWord = roomy;
    brokenWord[17 + 4 + 3] = 0x7F;  // the top byte of the second dictionary word's offset
    for (const auto& [what, bytes, damaged] :
         {std::tuple{"tight", tight, false}, {"roomy", roomy, false}, {"broken word", brokenWord, true}}) {
        const LevelSetReader::Result set = LevelSetReader::read(bytes);
        ASSERT_EQ(set.levels.size(), 1u) << what;
        EXPECT_EQ(set.problems.empty(), !damaged) << what;
        EXPECT_EQ(set.levels[0].cells, damaged ? std::vector<uint64_t>{} : expected) << what;
    }
}

TEST(LevelSetReader, DecodesEveryHeaderField) {
    // kind 1, half 85 %, slime 42 %, snow 127 %, royal race, reserved bits 26-31 all set, colours
    // 1, 3, 4 and 6, reserved bits 38-39 = 2.
    std::vector<uint8_t> head{0x51, 0x55, 0xFD, 0xFF, 0xAD, 0x40, 0xE2, 0x01,  // 123456
                              0xEF, 0xCD, 0xAB,                                // 0xABCDEF
                              0x01, 0x00, 0x00,                                // 1
                              200,
                              0xDD,  // cannon 5 and 3, reserved bits 6-7 set
                              1,    2,    3,    4,    5,    6,    7,    8,    0xFF, 0, 0};
    const auto bytes = file("HEAD", {head});
    const LevelSetReader::Result set = LevelSetReader::read(bytes);
    ASSERT_EQ(set.levels.size(), 1u);
    const schema_level& h = set.levels[0].header;
    EXPECT_EQ(h.kind, 1);
    EXPECT_EQ(h.goalType(), 4);
    EXPECT_EQ(h.halfColorPercent, 85);
    EXPECT_EQ(h.slimePercent, 42);
    EXPECT_EQ(h.snowPercent, 127);
    EXPECT_TRUE(h.royalRace);
    EXPECT_EQ(h.colors(), (std::vector<int>{1, 3, 4, 6}));
    EXPECT_EQ(h.reservedColorBits, 2);
    EXPECT_EQ(h.star1, 123456u);
    EXPECT_EQ(h.star2, 0xABCDEFu);
    EXPECT_EQ(h.star3, 1u);
    EXPECT_EQ(h.moves, 200);
    EXPECT_EQ(h.firstCannonColor, 5);
    EXPECT_EQ(h.secondCannonColor, 3);
    EXPECT_EQ(h.reservedCannonBits, 3);
    EXPECT_EQ(h.reserved16, 0x0807060504030201ull);
    EXPECT_EQ(h.reserved24, 0x3F);
    EXPECT_EQ(h.cellCount, 0);

    // The copy drops reserved bits 26-31 and the top of byte 24, and keeps everything else.
    std::vector<uint8_t> copy(schema_level::kSize);
    h.toBytes(copy.data());
    std::vector<uint8_t> expected = head;
    expected[3] = 0x03;
    expected[24] = 0x3F;
    EXPECT_EQ(copy, expected);
    EXPECT_EQ(schema_level::fromBytes(copy.data()), h);
}

TEST(LevelSetReader, KindOtherThanOneIsGoalTypeOne) {
    for (const uint8_t kind : {0, 2, 15}) {
        std::vector<uint8_t> head = header(0);
        head[0] = kind;
        EXPECT_EQ(schema_level::fromBytes(head.data()).goalType(), 1) << int{kind};
    }
}

TEST(LevelSetReader, EmptySetIsSound) {
    const LevelSetReader::Result set = LevelSetReader::read(file("NONE", {}));
    EXPECT_TRUE(set.headRead);
    EXPECT_TRUE(set.problems.empty());
    EXPECT_TRUE(set.levels.empty());
    EXPECT_EQ(set.tag, "NONE");
}

// Every cut of a sound file is read without touching a byte past the cut (the sanitizers watch),
// is reported, and either yields no level or keeps every slot, with the records that fit intact.
TEST(LevelSetReader, TruncationAtEveryOffsetIsReportedAndSafe) {
    const std::vector<uint8_t> whole = soundSet();
    const LevelSetReader::Result full = LevelSetReader::read(whole);
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        // A copy of exactly `cut` bytes, so reading past it is a fault the sanitizer sees.
        const std::vector<uint8_t> prefix(whole.begin(), whole.begin() + static_cast<long>(cut));
        const LevelSetReader::Result set = LevelSetReader::read(prefix.data(), prefix.size());
        EXPECT_FALSE(set.problems.empty()) << "cut at " << cut;
        EXPECT_EQ(set.headRead, cut >= 8) << "cut at " << cut;
        if (set.levels.empty())
            continue;
        ASSERT_EQ(set.levels.size(), full.levels.size()) << "cut at " << cut;
        for (size_t i = 0; i < set.levels.size(); ++i) {
            const bool damaged = set.levels[i] == level_class{};
            EXPECT_TRUE(damaged || set.levels[i] == full.levels[i])
                << "cut at " << cut << ", level " << i + 1;
        }
    }
}

TEST(LevelSetReader, OffsetsAndCountsPastTheEnd) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t levels;   // slots kept
        size_t damaged;  // index of the level without cells, or levels when none
    };
    std::vector<uint8_t> farRecord = file("FAR_", {record(header(1), {1}), record(header(1), {1})}, {9});
    farRecord[15] = 0x7F;  // the top byte of the second record's offset: far past the end
    std::vector<uint8_t> farWord =
        file("WORD", {record(header(1), {1}), record(header(1), {0, 3, 0, 0, 0})}, {9});
    farWord[21 + 3] = 0x7F;  // the top byte of the dictionary word's offset
    std::vector<uint8_t> manyWords = file("DICT", {record(header(1), {1})}, {9});
    manyWords[13 + 3] = 0x10;  // D = 0x10000001
    std::vector<uint8_t> manyLevels = file("LVLS", {record(header(1), {1})}, {9});
    manyLevels[7] = 0xFF;  // N = 0xFF01
    std::vector<uint8_t> manyCells = file("CELL", {record(header(0xFFFF), {1, 1, 1})}, {9});
    const Case cases[] = {
        {"record offset", farRecord, 2, 1},    {"dictionary word offset", farWord, 2, 0},
        {"dictionary count", manyWords, 0, 0}, {"level count", manyLevels, 0, 0},
        {"cell count", manyCells, 1, 0},
    };
    for (const Case& c : cases) {
        const LevelSetReader::Result set = LevelSetReader::read(c.bytes);
        EXPECT_FALSE(set.problems.empty()) << c.what;
        ASSERT_EQ(set.levels.size(), c.levels) << c.what;
        for (size_t i = 0; i < set.levels.size(); ++i)
            EXPECT_EQ(set.levels[i].cells.empty(), i == c.damaged) << c.what << ", level " << i + 1;
        if (c.levels) {
            EXPECT_EQ(set.levels[c.damaged], level_class{}) << c.what;
        }
    }
}

TEST(LevelSetReader, FormatsTheSetId) {
    EXPECT_EQ(LevelSetReader::formatSetId("ABCD", 0x001F2E3D), "ABCD_1F2E3D");
    EXPECT_EQ(LevelSetReader::formatSetId("TAG", 0), "TAG_0");
    EXPECT_EQ(LevelSetReader::formatSetId("ABCD", 0xFFFFFFFF), "ABCD_FFFFFFFF");
}

TEST(LevelCell, DecodesEachFieldByItsMeaning) {
    struct Case {
        uint32_t word;
        LevelCell cell;
    };
    LevelCell full;
    full.type = 31;
    full.secondColor = 7;
    full.slime = full.water = full.fire = full.winged = full.snow = true;
    full.shield = full.ice = 3;
    full.countdown = full.turret = 15;
    full.binaryStone = 2;
    LevelCell sameSecond;
    sameSecond.type = 3;
    LevelCell stoneOn;
    stoneOn.type = 1;
    stoneOn.binaryStone = 1;
    LevelCell stoneOff;
    stoneOff.binaryStone = 2;
    const Case cases[] = {
        {0xFFFFFFFF, full},         // reserved bits 27-31 ignored, binary stone 3 reads 2
        {3 | 3u << 5, sameSecond},  // a second colour equal to the type is none
        {1 | 1u << 25, stoneOn},   {2u << 25, stoneOff}, {1u << 27, LevelCell{}},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelCell::fromWord(c.word), c.cell) << std::hex << c.word;
    EXPECT_EQ(full.toWord(), 0x05FFFFFFu);
    EXPECT_EQ(LevelCell::fromWord(full.toWord()), full);
}

}  // namespace
