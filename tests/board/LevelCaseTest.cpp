/*
 * Checks how the two main level sets are read, identified and queried through the LevelCase
 * singleton. The tests write set files, call initLevels and then ask for levels; the files have to
 * be in place before that call, because the sets are read once. Every generated level carries its
 * own number in a header field, which shows where an index led. Which set answers, and whether the
 * map's last level caps it, depends on the level type and game mode in SharedMembers, which some
 * tests change between queries.
 */
#include "board/LevelCase.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/myutils.h"
#include "board/ChallengeLevelCase.h"
#include "board/LevelSetFixture.h"
#include "board/LevelSetLayout.h"
#include "board/LevelSetReader.h"
#include "board/SharedMembers.h"
#include "engine/files/FileUtils.h"
#include "host/substitute/SubstituteHost.h"

namespace {

// A set of one-cell levels whose one-star score field is the level's number, so a test can tell
// which level it got.
std::vector<uint8_t> numberedSet(const std::string& tag, int count) {
    std::vector<std::vector<uint8_t>> records;
    for (int i = 1; i <= count; ++i) {
        std::vector<uint8_t> head = levelbytes::header(1);
        // The number goes into two bytes, low byte first: level 2000 is 0x07D0 and is stored as D0
        // 07. With the low byte alone, numbers would repeat after 255.
        head[5] = static_cast<uint8_t>(i);
        head[6] = static_cast<uint8_t>(i >> 8);
        records.push_back(levelbytes::record(head, {1}));
    }
    return levelbytes::file(tag, records, {4});
}

// Generated numbers start at 1, so 0 means that there was no level.
uint32_t numberOf(const level_class* level) {
    return level ? level->header.star1 : 0;
}

// Upper case without prefix or leading zeros, the form the set id uses; a hash of 0 gives a single
// 0.
std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

class LevelCaseTest : public LevelSetFixture {
protected:
    void writeMainSets(int first, int second) {
        writeAsset(CPI_USERS_LEVELS_BIN, numberedSet("CPI1", first));
        writeAsset(ROI_USERS_LEVELS_BIN, numberedSet("ROI2", second));
    }
};

TEST_F(LevelCaseTest, SetIdHashesThePackagedFileOfTheSetReadLast) {
    // The first set spans several 8192-byte blocks of the hash's stream.
    const std::vector<uint8_t> first = numberedSet("CPI1", 2000);
    const std::vector<uint8_t> second = numberedSet("ROI2", 3);
    // Secures the premise of the test: a smaller file would not carry the streamed hash across
    // several block borders.
    ASSERT_GT(first.size(), 3 * 8192u);
    writeAsset(CPI_USERS_LEVELS_BIN, first);
    writeAsset(ROI_USERS_LEVELS_BIN, second);

    EXPECT_EQ(myutils::calcHashxx32(CPI_USERS_LEVELS_BIN, 0), XXH32(first.data(), first.size(), 0));
    EXPECT_EQ(myutils::calcHashxx32(CPI_USERS_LEVELS_BIN, 7), XXH32(first.data(), first.size(), 7));

    LevelCase* levels = LevelCase::getInstance();
    levels->initLevels();
    EXPECT_TRUE(levels->areAllLevelsWasLoaded());
    // The id is the tag of the set read last, an underscore and the hash of its file with seed 0.
    EXPECT_EQ(levels->getLevelSetId(), "ROI2_" + hex(XXH32(second.data(), second.size(), 0)));
    const std::array<uint8_t, 8> head{'R', 'O', 'I', '2', 0xEF, 0xBE, 3, 0};
    EXPECT_EQ(levels->getFileHead(), head);
}

TEST_F(LevelCaseTest, HashIsZeroWithoutAPackagedFile) {
    writeAsset("x.bin", numberedSet("XXXX", 1));
    write(tempDir() + "/disk.bin", numberedSet("DISK", 1));
    EXPECT_EQ(myutils::calcHashxx32("missing.bin", 0), 0u);
    EXPECT_EQ(myutils::calcHashxx32("", 0), 0u);
    EXPECT_EQ(myutils::calcHashxx32(tempDir() + "/disk.bin", 0), 0u);  // absolute: not packaged
    // The hash of bytes already read follows the same rule.
    const std::vector<uint8_t> bytes = numberedSet("XXXX", 1);
    EXPECT_EQ(myutils::calcHashxx32("x.bin", bytes, 0), XXH32(bytes.data(), bytes.size(), 0));
    EXPECT_EQ(myutils::calcHashxx32(tempDir() + "/disk.bin", bytes, 0), 0u);
    eng::FileUtils::getInstance()->setAssetRoot("");  // no packaged access
    EXPECT_EQ(myutils::calcHashxx32("x.bin", 0), 0u);
    // XXH32 of no bytes is not 0, so this result comes from the rule about packaged files and not
    // from hashing the empty input.
    EXPECT_EQ(myutils::calcHashxx32("x.bin", {}, 0), 0u);  // what the read of it gave
}

TEST_F(LevelCaseTest, TestBinInTheDataDirectoryStandsForBothSets) {
    // The main sets get 3 and 4 levels, so a count of 7 can come from test.bin alone.
    writeMainSets(3, 4);
    const std::string dataDir = tempDir() + "/data";
    write(dataDir + "/files/test.bin", numberedSet("TEST", 7));
    // The host's answer has to be ready before initLevels, which adds the files folder below this
    // directory to the search paths.
    host().script("plinvaro/zirir/main/PlinvaroOriginal", "getDataDirPath", dataDir);

    LevelCase* levels = LevelCase::getInstance();
    levels->initLevels();
    const auto& paths = eng::FileUtils::getInstance()->getSearchPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), dataDir + "/files"), paths.end());
    // A file on disk is not packaged, so its hash, and the id's, is 0.
    EXPECT_EQ(levels->getLevelSetId(), "TEST_0");
    EXPECT_EQ(levels->GetGreatestLevel(), 7);
    puzzle::SharedMembers::getInstance()->SetBinLevelsType(2);
    EXPECT_EQ(levels->GetGreatestLevel(), 7);
    EXPECT_EQ(numberOf(levels->GetLevelByIndex(7, -1)), 7u);
}

TEST_F(LevelCaseTest, GreatestLevelCountsTheActiveSet) {
    writeMainSets(3, 5);
    LevelCase* levels = LevelCase::getInstance();
    levels->initLevels();
    // The second set was read last; the first is active.
    EXPECT_EQ(levels->GetGreatestLevel(), 3);
    // 5 lies past the end of the first set and is clamped to 3. Once type 2 makes the second set
    // active, the same number names a real level.
    EXPECT_EQ(numberOf(levels->GetLevelByIndex(5, -1)), 3u);
    puzzle::SharedMembers::getInstance()->SetBinLevelsType(2);
    EXPECT_EQ(levels->GetGreatestLevel(), 5);
    EXPECT_EQ(numberOf(levels->GetLevelByIndex(5, -1)), 5u);
}

TEST_F(LevelCaseTest, LevelNumbersOutsideTheSetAreClamped) {
    writeMainSets(4, 6);
    LevelCase* levels = LevelCase::getInstance();
    levels->initLevels();
    const std::pair<int, uint32_t> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {3, 3}, {4, 4}, {99, 4}};
    for (const auto& [asked, got] : cases)
        EXPECT_EQ(numberOf(levels->GetLevelByIndex(asked, 0)), got) << asked;
    EXPECT_EQ(levels->getLevelObject(2).header.star1, 2u);
    // getLevelObject does not clamp as GetLevelByIndex does: numbers outside 1 to 4 give a default
    // level.
    EXPECT_EQ(levels->getLevelObject(0), level_class{});
    EXPECT_EQ(levels->getLevelObject(5), level_class{});
    puzzle::SharedMembers::getInstance()->SetBinLevelsType(3);  // neither set
    EXPECT_EQ(levels->getLevelObject(2), level_class{});
}

TEST_F(LevelCaseTest, PuzzleMapStopsAtItsLastLevel) {
    // The cap is 3070, so the set is written with 3075 levels to reach past it. Asking for 5000
    // then shows which limit applies: 3070 on the map and 3075 in an event.
    writeMainSets(MAX_AVAILABLE_LEVEL_INT + 5, 1);
    LevelCase* levels = LevelCase::getInstance();
    levels->initLevels();
    EXPECT_EQ(levels->GetGreatestLevel(), MAX_AVAILABLE_LEVEL_INT);
    EXPECT_EQ(numberOf(levels->GetLevelByIndex(5000, 0)), 3070u);
    puzzle::SharedMembers::getInstance()->gameMode = 2;  // an event: no cap
    EXPECT_EQ(levels->GetGreatestLevel(), MAX_AVAILABLE_LEVEL_INT + 5);
    EXPECT_EQ(numberOf(levels->GetLevelByIndex(5000, 0)), 3075u);
}

// Without a level to clamp to, the answer is null, so callers have to check for it even after a
// finished load. The sets count as loaded although one file is missing and the other has no
// levels.
TEST_F(LevelCaseTest, MissingEmptyOrUnreadSetsGiveNoLevel) {
    LevelCase* levels = LevelCase::getInstance();
    EXPECT_EQ(levels->GetLevelByIndex(1, 0), nullptr);  // not read yet
    writeAsset(ROI_USERS_LEVELS_BIN, numberedSet("NONE", 0));
    levels->initLevels();  // the first set is missing, the second empty
    EXPECT_TRUE(levels->areAllLevelsWasLoaded());
    EXPECT_EQ(levels->GetLevelByIndex(1, 0), nullptr);
    EXPECT_EQ(levels->GetGreatestLevel(), 0);
    // rfind from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(levels->getLevelSetId().rfind("NONE_", 0), 0u);
    puzzle::SharedMembers::getInstance()->SetBinLevelsType(2);
    EXPECT_EQ(levels->GetLevelByIndex(1, 0), nullptr);
}

// The damaged record becomes a level without cells. If it were dropped, level 3 would move into
// its place and later numbers would name the wrong levels.
TEST_F(LevelCaseTest, DamagedRecordKeepsItsSlot) {
    std::vector<uint8_t> bytes = numberedSet("CPI1", 3);
    bytes[15] = 0x7F;  // the second record's offset points far past the end
    writeAsset(CPI_USERS_LEVELS_BIN, bytes);
    LevelCase* levels = LevelCase::getInstance();
    levels->initLevels();
    EXPECT_EQ(levels->GetGreatestLevel(), 3);
    ASSERT_NE(levels->GetLevelByIndex(2, 0), nullptr);
    EXPECT_TRUE(levels->GetLevelByIndex(2, 0)->cells.empty());
    EXPECT_EQ(numberOf(levels->GetLevelByIndex(3, 0)), 3u);
}

// The second call keeps the levels already held, so new files need a new LevelCase instance.
TEST_F(LevelCaseTest, SetsAreReadOnce) {
    writeMainSets(2, 2);
    LevelCase* levels = LevelCase::getInstance();
    levels->initLevels();
    writeMainSets(9, 9);
    levels->initLevels();
    EXPECT_EQ(levels->GetGreatestLevel(), 2);
}

}  // namespace
