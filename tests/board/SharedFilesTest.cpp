/*
 * Checks the resource names, numeric constants and test-group choices that the board code reads
 * from three singletons. The SharedFiles tests need no engine and compare plain text. Those on
 * SharedConstantsTest first write a SharedMembers field or a stored key and then ask for the value
 * derived from it, so they need the engine fixture and a fresh members object.
 */
#include "board/SharedFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/ABTests.h"
#include "board/SharedConstants.h"
#include "board/SharedMembers.h"
#include "engine/store/UserDefault.h"
#include "support/EngineTest.h"

namespace {

using puzzle::SharedFiles;

TEST(SharedFiles, IndexedSoundsPickTheirVariant) {
    const SharedFiles& files = *SharedFiles::getInstance();
    struct Case {
        // Held as std::string, so that EXPECT_EQ compares the text and not two pointers.
        std::string got;
        const char* expected;
    };
    // Bell indexes count from 0 (7 gives bell8) and star indexes from 1. An index outside the
    // range falls back to the last variant: bells 8 and -1 give bell8, star 0 gives star3.
    const Case cases[] = {
        {files.GetShortShootingSound(0), "sounds_ogg/short_shoot1.ogg"},
        {files.GetShortShootingSound(4), "sounds_ogg/short_shoot2.ogg"},
        {files.GetShortShootingSound(5), "sounds_ogg/short_shoot3.ogg"},
        {files.GetShortShootingSound(-1), "sounds_ogg/short_shoot3.ogg"},
        {files.GetBellSound(0), "sounds_ogg/bell1.ogg"},
        {files.GetBellSound(7), "sounds_ogg/bell8.ogg"},
        {files.GetBellSound(8), "sounds_ogg/bell8.ogg"},
        {files.GetBellSound(-1), "sounds_ogg/bell8.ogg"},
        {files.GetStarSound(1), "sounds_ogg/star1.ogg"},
        {files.GetStarSound(2), "sounds_ogg/star2.ogg"},
        {files.GetStarSound(0), "sounds_ogg/star3.ogg"},
        {files.GetStarMidSound(2), "sounds_ogg/star_mid2.ogg"},
        {files.GetStarMidSound(9), "sounds_ogg/star_mid3.ogg"},
        {files.GetTournamentPrizeSounds(1), "sounds_ogg/prize_recieve_collect.ogg"},
        {files.GetTournamentPrizeSounds(3), "sounds_ogg/prize_recieve_open.ogg"},
        {files.GetTournamentPrizeSounds(0), "sounds_ogg/prize_recieve_in.ogg"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(SharedFiles, RandomSoundsStayWithinTheirSets) {
    const SharedFiles& files = *SharedFiles::getInstance();
    std::set<std::string> pops, discos;
    // With seven equally likely pops, the chance that 300 draws miss a given one is (6/7)^300,
    // below 1 in 10^18, so comparing whole sets does not make the test flaky.
    for (int i = 0; i < 300; ++i) {
        pops.insert(files.GetExplodeSound());
        discos.insert(files.GetDiscoSound());
    }
    EXPECT_EQ(pops,
              (std::set<std::string>{"sounds_ogg/pop1.ogg", "sounds_ogg/pop2.ogg", "sounds_ogg/pop3.ogg",
                                     "sounds_ogg/pop4.ogg", "sounds_ogg/pop5.ogg", "sounds_ogg/pop6.ogg",
                                     "sounds_ogg/pop7.ogg"}));
    EXPECT_EQ(discos, (std::set<std::string>{"disco_rezedo1", "disco_rezedo2", "disco_rezedo3"}));
}

// The odd spellings are pinned letter by letter; tidying one on either side alone breaks the test.
TEST(SharedFiles, ConstantNamesKeepTheirSpelling) {
    const SharedFiles& files = *SharedFiles::getInstance();
    EXPECT_STREQ(files.GetSurpriseSound(), "sounds_ogg/recive_coins.ogg");
    EXPECT_STREQ(files.GetMenuButtonSound(), "sounds_ogg/next_b.ogg");
    EXPECT_STREQ(files.GetLoadingImage(), "laoding_bar.png");
    EXPECT_STREQ(files.GetMainBackgroundImage(), "bg.jpg");
    EXPECT_STREQ(files.GetRezedoScoreFont(), "fonts/QTVagaRound.ttf");
}

TEST(SharedConstants, LifeValues) {
    const puzzle::SharedConstants& constants = *puzzle::SharedConstants::getInstance();
    EXPECT_DOUBLE_EQ(constants.GetLifePerGame(), 18.75);
    // At this rate 1800 seconds, half an hour, make up exactly the life of one game.
    EXPECT_DOUBLE_EQ(constants.GetLifePerSecond(), 18.75 / 1800.0);
    EXPECT_EQ(constants.GetScoreColor(), (eng::Color3B{255, 161, 0}));
}

class SharedConstantsTest : public EngineTest {
protected:
    // Drops the members before the base tears down, so a ballSize or gameMode set here does not
    // reach the next test.
    void TearDown() override {
        puzzle::SharedMembers::destroyInstance();
        EngineTest::TearDown();
    }
};

TEST_F(SharedConstantsTest, PhysicsRatioFollowsTheBubbleDiameter) {
    puzzle::SharedMembers::getInstance()->ballSize = 36.0;
    EXPECT_DOUBLE_EQ(puzzle::SharedConstants::getInstance()->GetPTRatio(), 24.0);
}

TEST_F(SharedConstantsTest, AimingMethodByThreshold) {
    // The values sit on both sides of the two thresholds: up to 32 gives 0, 33 to 66 gives 2, from
    // 67 on gives 3.
    const int aimTypes[] = {0, 32, 33, 66, 67};
    const int expected[] = {0, 0, 2, 2, 3};
    for (int i = 0; i < 5; ++i) {
        eng::UserDefault::getInstance()->setIntegerForKey("aimType", aimTypes[i]);
        EXPECT_EQ(puzzle::ABTests::getInstance()->AimingMethod(), expected[i]) << aimTypes[i];
    }
}

TEST_F(SharedConstantsTest, LevelGroupFollowsTheMedalInTheEventModes) {
    puzzle::SharedMembers& members = *puzzle::SharedMembers::getInstance();
    EXPECT_EQ(puzzle::ABTests::getInstance()->GetLevelsTestGroup(), puzzle::LEVEL_SELECTION_MODIFIER);
    members.gameMode = 2;
    const int medals[] = {0, 1, 2, 3};
    // The group is the medal less one, held at 1: medal 0 gives -1, medal 3 gives 1 and not 2.
    const int groups[] = {-1, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        members.SetCurMedalOfRevovoRazuv(medals[i]);
        EXPECT_EQ(puzzle::ABTests::getInstance()->GetLevelsTestGroup(), groups[i]) << medals[i];
    }
}

}  // namespace
