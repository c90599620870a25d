/*
 * Checks how event levels are chosen, from the seed to the level handed out. The series number
 * seeds RandomMechanism, fifteen draws from 1 to 10 name the set files, and the levels of those
 * sets are joined in drawing order into one list. GetLevelByIndex then turns a level, a group and
 * the game mode into a place in that list. The fixture writes small set files whose move counts
 * tell which set and place a level came from. Loaded levels are kept by the instance, so a test
 * that changes the files destroys it first.
 */
#include "board/ChallengeLevelCase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "board/LevelCase.h"
#include "board/LevelSetFixture.h"
#include "board/LevelSetLayout.h"
#include "board/SharedMembers.h"
#include "engine/files/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "map/RandomMechanism.h"

namespace {

class ChallengeLevelCaseTest : public LevelSetFixture {
protected:
    // Event set `set` with `count` levels whose moves are set x 10 + their place in the file.
    void writeEventSet(int set, int count) {
        // Set 3 with two levels gets moves 30 and 31. The value is stored in one byte, so set * 10
        // + i has to stay below 256; the highest written here is 101.
        std::vector<std::vector<uint8_t>> records;
        for (int i = 0; i < count; ++i)
            records.push_back(levelbytes::record(levelbytes::header(1, static_cast<uint8_t>(set * 10 + i)),
                                                 {0, 1, 0, 0, 0}));
        const std::vector<uint8_t> bytes = levelbytes::file("EV", records);
        writeAsset("bubbles_challenge_levels_set_" + std::to_string(set) + ".bin", bytes);
    }
    void writeAllEventSets() {
        for (int set = 1; set <= 10; ++set) writeEventSet(set, 2);
    }
    // Turns a null level into -1, which no written level has, so a failed lookup shows as a wrong
    // number instead of a crash.
    static int movesOf(const level_class* level) { return level ? level->header.moves : -1; }
};

// The generator's series: the ANSI C example step, then seed % 10 + 1.
TEST_F(ChallengeLevelCaseTest, EventSeriesOfSeedsZeroAndOne) {
    // Seed 0 steps to 0 * 1103515245 + 12345 = 12345, and 12345 % 10 + 1 = 6 is its first draw.
    // Seed 1 steps to 1103527590, which ends in 0 and so draws 1. The seed kept is the whole
    // stepped value, not the draw.
    RandomMechanism* random = RandomMechanism::getInstance();
    const std::pair<unsigned, std::vector<int>> series[] = {
        {0, {6, 5, 4, 3, 4, 7, 10, 1, 2, 1, 6, 5, 6, 3, 2}},
        {1, {1, 4, 5, 10, 3, 8, 1, 4, 5, 8, 9, 2, 7, 10, 9}},
    };
    for (const auto& [seed, expected] : series) {
        random->setSeed(seed);
        std::vector<int> drawn;
        for (size_t i = 0; i < expected.size(); ++i) drawn.push_back(random->getRandom());
        EXPECT_EQ(drawn, expected) << "seed " << seed;
    }
    random->setSeed(0);
    random->getRandom();
    EXPECT_EQ(random->getSeed(), 12345u);
    random->setSeed(1);
    random->getRandom();
    EXPECT_EQ(random->getSeed(), 1103527590u);
}

TEST_F(ChallengeLevelCaseTest, SeriesPicksFifteenSetsInDrawingOrder) {
    writeAllEventSets();
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    members->SetSeriesNumberOfRevovoRazuv(1);
    ChallengeLevelCase* events = ChallengeLevelCase::getInstance();
    events->initLevels();
    // Each letter is character 64 + set, so set 1 is A and set 10 is J. Sets drawn again are
    // listed again.
    EXPECT_EQ(members->challengeSetLetters, "A,D,E,J,C,H,A,D,E,H,I,B,G,J,I,");
    const std::vector<level_class>& levels = events->getLevels();
    ASSERT_EQ(levels.size(), 30u);
    const int drawn[] = {1, 4, 5, 10, 3, 8, 1, 4, 5, 8, 9, 2, 7, 10, 9};
    for (size_t k = 0; k < 15; ++k) {
        // Every draw adds two levels, so draw k fills places 2k and 2k + 1: the fourth draw, set
        // 10, gives moves 100 and 101 at places 6 and 7.
        EXPECT_EQ(levels[2 * k].header.moves, drawn[k] * 10) << k;
        EXPECT_EQ(levels[2 * k + 1].header.moves, drawn[k] * 10 + 1) << k;
    }
    events->initLevels();  // held levels are not read again
    EXPECT_EQ(events->getLevels().size(), 30u);
}

TEST_F(ChallengeLevelCaseTest, SeriesZeroIsDrawnAndStored) {
    writeAllEventSets();
    // No series has been set in this test, so initLevels picks one from 1 to 100 and stores it
    // under the series_number key.
    ChallengeLevelCase::getInstance()->initLevels();
    const int series = puzzle::SharedMembers::getInstance()->GetSeriesNumberOfRevovoRazuv();
    EXPECT_GE(series, 1);
    EXPECT_LE(series, 100);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("series_number", 0), series);
    RandomMechanism* random = RandomMechanism::getInstance();
    // Seeding again with the stored series replays the fifteen draws, so the letters can be
    // checked although the series is random.
    random->setSeed(static_cast<unsigned>(series));
    std::string letters;
    for (int i = 0; i < 15; ++i) letters += std::string(1, static_cast<char>(64 + random->getRandom())) + ",";
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->challengeSetLetters, letters);
}

TEST_F(ChallengeLevelCaseTest, LevelByIndexAndStage) {
    writeAllEventSets();
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    members->SetSeriesNumberOfRevovoRazuv(1);
    ChallengeLevelCase* events = ChallengeLevelCase::getInstance();
    // Sets drawn: A D E J C H A D E H I B G J I; index i is level moves drawn[i / 2] * 10 + i % 2.
    struct Case {
        int mode, level, group, moves;
    };
    // The index is level - 1 + (group + 1) * stage size, with a stage of 5 levels in mode 2 and 10
    // in mode 3; group -1 therefore adds nothing. Index 7 is the second level of the fourth set
    // drawn, so its moves are 10 * 10 + 1 = 101.
    const Case cases[] = {
        {2, 1, -1, 10},  // index 0, read on first request
        {2, 3, 0, 101},  // index 3 + 5 - 1 = 7
        {3, 2, 0, 81},   // index 2 + 10 - 1 = 11
        {2, 1, 5, 11},   // index 30: past the end, so index 1
        {2, 0, -1, 11},  // index -1: before the start, also index 1
        {2, -7, -1, 11},
    };
    for (const Case& c : cases) {
        // The mode has to be set before the lookup, because the stage size depends on it.
        members->gameMode = c.mode;
        EXPECT_EQ(movesOf(events->GetLevelByIndex(c.level, c.group)), c.moves)
            << "mode " << c.mode << ", level " << c.level << ", group " << c.group;
    }
    members->gameMode = 3;
    EXPECT_EQ(events->GetGreatestLevel(), 10);
    members->gameMode = 2;
    EXPECT_EQ(events->GetGreatestLevel(), 5);
    members->gameMode = 0;
    EXPECT_EQ(events->GetGreatestLevel(), 5);
}

TEST_F(ChallengeLevelCaseTest, FewerThanTwoLevelsGiveNoLevel) {
    puzzle::SharedMembers::getInstance()->SetSeriesNumberOfRevovoRazuv(1);
    ChallengeLevelCase* events = ChallengeLevelCase::getInstance();
    EXPECT_EQ(events->GetLevelByIndex(1, -1), nullptr);  // no set file at all
    // A new instance is needed for the file written next to be read. The series is kept in
    // SharedMembers and stays 1.
    ChallengeLevelCase::destroyInstance();
    writeEventSet(3, 1);  // series 1 draws set 3 once
    events = ChallengeLevelCase::getInstance();
    // An index out of range falls back to index 1, which takes at least two levels; with one, even
    // the valid index 0 gives null.
    EXPECT_EQ(events->GetLevelByIndex(1, -1), nullptr);
    // The fourteen draws whose files do not exist add nothing and do not stop the loading.
    EXPECT_EQ(events->getLevels().size(), 1u);
}

}  // namespace
