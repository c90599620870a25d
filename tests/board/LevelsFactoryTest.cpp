/*
 * Pins how the levels factory chooses a level set, keeps progress per game mode and hands out the
 * selected level. The tests write fields of the SharedMembers singleton, call the factory, and
 * read the outcome back from either one. Level data comes from the fixture's installLevels, and
 * has to be there before a level can be selected.
 */
#include <gtest/gtest.h>

#include <memory>

#include "board/BinaryLevelInitializer.h"
#include "board/LevelCase.h"
#include "board/LevelDataFixture.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "economy/RoiOrOrg.h"

namespace {

puzzle::SharedMembers* members() {
    return puzzle::SharedMembers::getInstance();
}
puzzle::LevelsFactory* factory() {
    return puzzle::LevelsFactory::getInstance();
}

class LevelsFactoryTest : public LevelDataFixture {};

TEST_F(LevelsFactoryTest, TheFirstPurchaseLevelChoosesTheLevelSet) {
    RoiOrOrg::getInstance()->SetCurrentLevelWhenUserBecamePremium(40);
    members()->binLevelsTypeAtFirstPurchase = 1;
    members()->SetBinLevelsType(1);
    struct Step {
        int level;
        int set;
    };
    // Past level 41 the second set, level 41 keeps what is in use, up to 40 the set of the purchase.
    for (const Step& step : {Step{42, 2}, Step{41, 2}, Step{40, 1}, Step{41, 1}, Step{100, 2}, Step{3, 1}}) {
        // The set carries over from step to step, so the order is part of the test: 41 gives 2
        // right after 42, but 1 right after 40.
        factory()->SetCorrectABLevelSet(step.level);
        EXPECT_EQ(members()->GetBinLevelsType(), step.set) << "level " << step.level;
    }
}

TEST_F(LevelsFactoryTest, WithoutAPurchaseOrWithTheSecondSetAtItTheSetStays) {
    members()->SetBinLevelsType(2);
    factory()->SetCorrectABLevelSet(1);
    EXPECT_EQ(members()->GetBinLevelsType(), 2);

    RoiOrOrg::getInstance()->SetCurrentLevelWhenUserBecamePremium(40);
    members()->binLevelsTypeAtFirstPurchase = 2;
    factory()->SetCorrectABLevelSet(10);
    EXPECT_EQ(members()->GetBinLevelsType(), 2);
}

TEST_F(LevelsFactoryTest, EventLevelsAreKeptApartFromThePuzzleMap) {
    struct Case {
        int gameMode, quest, stored, current, mapLevel;
    };
    // Revovo Razuv has 5 levels, Zavavi Rira 10. Without the events on, and in the arcade mode,
    // the map's level is written and read.
    const Case cases[] = {
        {0, 1, 3, 3, 3},  {2, 0, 3, 3, 3},  {1, 1, 3, 3, 3},  {2, 1, -1, 1, 12},  {2, 1, 3, 3, 12},
        {2, 1, 5, 5, 12}, {2, 1, 9, 6, 12}, {3, 1, 9, 9, 12}, {3, 1, 14, 11, 12},
    };
    for (const Case& c : cases) {
        puzzle::LevelsFactory::destroyInstance();
        // Mode and quest go to 0 before the map level is written, because SetUserCurrentLevel
        // leaves the map's level alone while an event is on.
        members()->gameMode = 0;
        members()->questControllerVal = 0;
        members()->SetUserCurrentLevel(12);
        members()->gameMode = c.gameMode;
        members()->questControllerVal = c.quest;
        // A stored value of -1 means that nothing is written, and the event level then reads as 1.
        // Levels past the event's end read as one past it: 9 of 5 gives 6, 14 of 10 gives 11.
        if (c.stored >= 0)
            factory()->SetCurrentLevel(c.stored);
        EXPECT_EQ(factory()->GetCurrentLevel(), c.current) << c.gameMode << "/" << c.quest << "/" << c.stored;
        EXPECT_EQ(members()->GetUserCurrentLevel(), c.mapLevel)
            << c.gameMode << "/" << c.quest << "/" << c.stored;
    }
}

TEST_F(LevelsFactoryTest, TheGreatestLevelIsCappedAndOnlyRaisedOnThePuzzleMap) {
    members()->userGreatestLevel = 5000;
    EXPECT_EQ(factory()->GetGreatestLevel(), MAX_AVAILABLE_LEVEL_INT);

    // Twenty levels leave room for 8 and 9, so the refusal of 9 below comes from the game mode and
    // not from the length of the set.
    installLevels(emptyLevels(20));
    members()->userGreatestLevel = 5;
    factory()->SetGreatestLevel(4);
    EXPECT_EQ(members()->userGreatestLevel, 5);
    factory()->SetGreatestLevel(8);
    EXPECT_EQ(members()->userGreatestLevel, 8);
    members()->gameMode = 2;
    factory()->SetGreatestLevel(9);
    EXPECT_EQ(members()->userGreatestLevel, 8);
}

TEST_F(LevelsFactoryTest, TheSelectedLevelIsANewBuilderOfTheCurrentLevel) {
    EXPECT_EQ(factory()->GetSelectedLevel(), nullptr);  // no level set read

    std::vector<level_class> levels = emptyLevels(3);
    levels[1].header.moves = 17;
    levels[1].header.star1 = 150;
    levels[1].cells.assign(22, 1);  // two rows of dark blue
    installLevels(levels);
    // Level numbers start at 1, so level 2 is levels[1]. Its star score of 150 comes out of the
    // builder as 1500.
    members()->userCurrentLevel = 2;
    std::unique_ptr<LevelInitializer> level = factory()->GetSelectedLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->moveCount, 17);
    EXPECT_EQ(level->GetStar1Score(), 1500);
    EXPECT_EQ(level->rowCount, 2);
    EXPECT_EQ(factory()->GetSelectedLevel(2).header.moves, 17);

    // A level past the set is its last level.
    members()->userCurrentLevel = 9;
    // The last level has 0 moves and levels[1] has 17, so the move count tells which one was
    // chosen.
    EXPECT_EQ(factory()->GetSelectedLevel()->moveCount, 0);
}

}  // namespace
