/*
 * Checks how stars and scores are kept as a text of entries in the store, replayed into the
 * SharedMembers maps and carried over from older keys. A typical test installs levels, writes
 * store values, calls restart to empty the caches and replay to load the text, and then compares
 * both text and maps. The number of installed levels matters, because replay extends the text
 * until it covers them. The last group of tests covers FBUserDefault, which gives each user a
 * store of its own. Level numbers are zero-based throughout.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "board/FBUserDefault.h"
#include "board/LevelDataFixture.h"
#include "board/LevelResultsText.h"
#include "board/LevelsDataManager.h"
#include "board/SharedMembers.h"
#include "economy/Monetizing.h"
#include "engine/store/UserDefault.h"

namespace {

using Entry = LevelResultsText::Entry;

// This and the next two helpers fetch the instance at each call, because restart destroys it and a
// kept pointer would dangle.
eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}
puzzle::SharedMembers* members() {
    return puzzle::SharedMembers::getInstance();
}
FBUserDefault* results() {
    return FBUserDefault::getInstance();
}
// Loads the stored text as a start of the app does. It may also migrate older keys or append
// entries, so the text can differ afterwards.
void replay() {
    LevelsDataManager::getInstance()->SplitDataAndUpdateInStack();
}

TEST(LevelResultsTextTest, EntriesFormatAndParse) {
    EXPECT_EQ(LevelResultsText::formatEntry(12, 3, 4520), "level_12_3_4520/");
    EXPECT_EQ(LevelResultsText::formatEntry(4, -1, -1), "level_4_-1_-1/");

    struct Case {
        const char* text;
        std::vector<Entry> entries;
    };
    // A level that is missing or unreadable becomes 0, while such stars or scores become -1. In
    // the case with x7, the level falls back to 0, the 2 is read, and +5 gives -1 because a plus
    // sign is not accepted. Repeated levels stay separate entries in their order.
    const Case cases[] = {
        {"", {}},
        {"level_3_1_500/level_3_3_900/", {{3, 1, 500}, {3, 3, 900}}},
        {"level_0_-1_-1/", {{0, -1, -1}}},
        {"level_5_2_700", {{5, 2, 700}}},    // no closing '/'
        {"//level_1_1_10//", {{1, 1, 10}}},  // empty pieces are no entries
        {"level_7", {{7, -1, -1}}},          // missing stars and score
        {"level", {{0, -1, -1}}},
        {"level_x7_2_+5/", {{0, 2, -1}}},          // not whole decimal numbers
        {"level_1_2_99999999999/", {{1, 2, -1}}},  // out of range
        {"level_2_3_400_extra/", {{2, 3, 400}}},   // extra fields are not read
    };
    for (const Case& c : cases) EXPECT_EQ(LevelResultsText::parse(c.text), c.entries) << c.text;
}

class LevelResultsStoreTest : public LevelDataFixture {};

TEST_F(LevelResultsStoreTest, ResultsStringSurvivesARestartUnderTheZeroBasedIndex) {
    installLevels(emptyLevels(3));
    results()->setFirstLoadLevelStarsAndScores("level_0_2_800/level_2_3_950/");
    // Empties the maps and cached text, so what follows can come from the store alone.
    restart();

    EXPECT_EQ(results()->getFirstLoadLevelStarsAndScores(), "level_0_2_800/level_2_3_950/");
    replay();
    // Index 0 is level 1; index 2, level 3, is the last one and raises nothing beyond the set.
    EXPECT_EQ(members()->GetLevelsStars(0), 2);
    EXPECT_EQ(members()->GetLevelsScores(0), 800);
    EXPECT_EQ(members()->GetLevelsStars(2), 3);
    EXPECT_EQ(members()->GetLevelsScores(2), 950);
    EXPECT_EQ(members()->GetLevelsStars(1), -1);
    EXPECT_TRUE(members()->levelsDataLoaded);
}

// The score 900 has to win whether it is stored first or last, so replay compares entries and does
// not simply let the last one stand.
TEST_F(LevelResultsStoreTest, TheBestOfRepeatedEntriesWinsInEitherOrder) {
    installLevels(emptyLevels(5));
    for (const char* text : {"level_3_1_500/level_3_3_900/", "level_3_3_900/level_3_1_500/"}) {
        store()->setStringForKey("FirstLoadLevelStarsAndScores", text);
        // Turns the migration of older keys off, so that the text under test is the one replayed.
        LevelsDataManager::getInstance()->SetUpdateToAbstractCode(false);
        // Also clears the maps of the previous pass; otherwise its 900 would hide a wrong result
        // in the second order.
        restart();
        replay();
        EXPECT_EQ(members()->GetLevelsStars(3), 3) << text;
        EXPECT_EQ(members()->GetLevelsScores(3), 900) << text;
    }
}

// The check for a repeat compares the new entry with the whole text and does not search in it.
// Once level 1 has been added, winning level 7 with the same result appends a second copy, which
// replay tolerates because the best entry counts.
TEST_F(LevelResultsStoreTest, AWonLevelAppendsItsEntryUnlessItIsTheWholeString) {
    installLevels(emptyLevels(10));
    members()->setDataForLevel(7, 2, 800, false);
    EXPECT_EQ(results()->getFirstLoadLevelStarsAndScores(), "level_7_2_800/");
    members()->setDataForLevel(7, 2, 800, false);  // the string is exactly this entry
    EXPECT_EQ(results()->getFirstLoadLevelStarsAndScores(), "level_7_2_800/");
    members()->setDataForLevel(1, 3, 900, false);
    members()->setDataForLevel(7, 2, 800, true);  // after another entry, a second copy
    EXPECT_EQ(results()->getFirstLoadLevelStarsAndScores(), "level_7_2_800/level_1_3_900/level_7_2_800/");
    EXPECT_EQ(members()->GetLevelsStars(1), 3);
    EXPECT_EQ(members()->GetLevelsScores(7), 800);
    EXPECT_EQ(puzzle::SharedMembers::getStarsForLevel(7, "level_7_2_800/"), 2);
    EXPECT_EQ(puzzle::SharedMembers::getScoreForLevel(7, "level_7_2_800/"), 800);
    // Text without an entry for the level gives -1, the same value as a level without a result.
    EXPECT_EQ(puzzle::SharedMembers::getScoreForLevel(7, "garbage"), -1);
}

// Migration writes one entry for each installed level, with -1 for a missing key, and then clears
// its flag. The score stored for level 2 afterwards is ignored: the flag is off, and the text
// already covers all three levels.
TEST_F(LevelResultsStoreTest, MigrationTakesTheOlderKeysOfEveryLevelOnce) {
    installLevels(emptyLevels(3));
    store()->setIntegerForKey("stars_level_0", 3);
    store()->setIntegerForKey("score_level_0", 1200);
    store()->setIntegerForKey("score_level_1", 300);  // stars missing: -1
    restart();

    replay();
    const std::string migrated = "level_0_3_1200/level_1_-1_300/level_2_-1_-1/";
    EXPECT_EQ(results()->getFirstLoadLevelStarsAndScores(), migrated);
    EXPECT_FALSE(LevelsDataManager::getInstance()->GetUpdateToAbstractCode());
    EXPECT_EQ(members()->GetLevelsScores(0), 1200);
    EXPECT_EQ(members()->GetLevelsScores(1), 300);

    // Later starts neither migrate again nor grow a string that covers every level.
    store()->setIntegerForKey("score_level_2", 5000);
    restart();
    replay();
    EXPECT_EQ(results()->getFirstLoadLevelStarsAndScores(), migrated);
    EXPECT_EQ(members()->GetLevelsScores(2), -1);
}

// Keys count when their number is written in its plain form, so score_level_07 is not taken for
// level 7. The number -1 is well formed and shows up in the collected map, but migration walks the
// installed levels 0 to 11 and never asks for it.
TEST_F(LevelResultsStoreTest, MigrationReadsOnlyTheExactOlderKeyOfEachLevel) {
    installLevels(emptyLevels(12));
    store()->setIntegerForKey("score_level_10", 700);
    store()->setIntegerForKey("score_level_07", 900);  // not the key of level 7
    store()->setIntegerForKey("score_level_-1", 900);
    store()->setStringForKey("stars_level_10", "three");  // no number: -1
    store()->setIntegerForKey("stars_level_11", 2);
    restart();
    EXPECT_EQ(results()->getAllLevelScores(), (std::map<int, int>{{-1, 900}, {10, 700}}));
    EXPECT_EQ(results()->getAllLevelStars(), (std::map<int, int>{{11, 2}}));

    replay();
    const std::string text = results()->getFirstLoadLevelStarsAndScores();
    // The entries follow in numeric order, 9 before 10, as the levels do. Sorted as text, level 10
    // would come before level 7.
    EXPECT_NE(text.find("level_7_-1_-1/level_8_-1_-1/level_9_-1_-1/level_10_-1_700/level_11_2_-1/"),
              std::string::npos)
        << text;
    EXPECT_EQ(members()->GetLevelsScores(10), 700);
    EXPECT_EQ(members()->GetLevelsStars(11), 2);
}

// The text ends as the stored entry followed by one entry for each of the two levels. Level 1 has
// no older keys, yet its new entry repeats the stored 2 stars and 600 points instead of -1, so the
// earlier result is not lost.
TEST_F(LevelResultsStoreTest, MigrationEmptiesAStoredStringAndKeepsItsEntries) {
    installLevels(emptyLevels(2));
    store()->setStringForKey("FirstLoadLevelStarsAndScores", "level_1_2_600/");
    store()->setIntegerForKey("score_level_0", 100);
    store()->setIntegerForKey("stars_level_0", 1);
    restart();

    replay();
    EXPECT_EQ(results()->getFirstLoadLevelStarsAndScores(), "level_1_2_600/level_0_1_100/level_1_2_600/");
}

// The text covers two of four levels, so replay adds entries for levels 2 and 3 and leaves the
// first two as they are. The second start finds all four covered and adds nothing.
TEST_F(LevelResultsStoreTest, NewLevelsAppendPlaceholdersWithoutRepeatingTheStoredEntries) {
    installLevels(emptyLevels(4));
    LevelsDataManager::getInstance()->SetUpdateToAbstractCode(false);
    store()->setStringForKey("FirstLoadLevelStarsAndScores", "level_0_3_700/level_1_1_90/");
    restart();

    replay();
    const std::string grown = "level_0_3_700/level_1_1_90/level_2_-1_-1/level_3_-1_-1/";
    EXPECT_EQ(results()->getFirstLoadLevelStarsAndScores(), grown);
    restart();
    replay();
    EXPECT_EQ(results()->getFirstLoadLevelStarsAndScores(), grown);
}

// The text parses to three entries: the first loses its extra field, junk becomes level 0 with -1
// for both values, and level -3 is kept. Writing them back gives a text that parses to the same
// entries, so the second and third start change nothing.
TEST_F(LevelResultsStoreTest, AMalformedEntryIsRewrittenOnceNotDoubledAtEveryStart) {
    installLevels(emptyLevels(1));
    LevelsDataManager::getInstance()->SetUpdateToAbstractCode(false);
    store()->setStringForKey("FirstLoadLevelStarsAndScores", "level_0_2_400_x//junk/level_-3_3_500/");
    for (int start = 0; start < 3; ++start) {
        restart();
        replay();
        EXPECT_EQ(results()->getFirstLoadLevelStarsAndScores(), "level_0_2_400/level_0_-1_-1/level_-3_3_500/")
            << start;
    }
    // The later entry for level 0 holds -1 and does not replace the better 400.
    EXPECT_EQ(members()->GetLevelsScores(0), 400);
    // A negative level index names no level: it is kept in the text and applied nowhere.
    EXPECT_TRUE(members()->levelsScores.find(-3) == members()->levelsScores.end());
}

// Both texts are stored, so a mix-up of the keys would show in the maps or in the text. Events
// leave the maps unfilled and levelsDataLoaded false, and the text of the puzzle map stays as
// written.
TEST_F(LevelResultsStoreTest, EventModesUseTheirOwnStringAndLeaveTheMapsAlone) {
    installLevels(emptyLevels(4));
    members()->gameMode = 2;
    store()->setStringForKey("ArcadeFirstLoadLevelStarsAndScores", "level_0_3_900/");
    store()->setStringForKey("FirstLoadLevelStarsAndScores", "level_1_1_100/");
    replay();
    EXPECT_EQ(members()->GetLevelsScores(0), -1);
    EXPECT_FALSE(members()->levelsDataLoaded);
    // Off the map the string covers one level with a placeholder of stars 0 and score -1, and the
    // events have a migration flag of their own.
    EXPECT_EQ(results()->getFirstLoadLevelStarsAndScores(), "level_0_3_900/level_0_0_-1/");
    // The default of true matters: a flag that was never written would read as true, so false
    // proves that this migration ran. For the puzzle flag below, true means that it was not
    // cleared.
    EXPECT_FALSE(store()->getBoolForKey("UpdateToAbstractCodeArcade", true));
    EXPECT_TRUE(store()->getBoolForKey("UpdateToAbstractCodePuzzle", true));
    EXPECT_EQ(store()->getStringForKey("FirstLoadLevelStarsAndScores"), "level_1_1_100/");
}

// Setter and getter of the results are not a pair. setLevelScore raises the map and keeps the
// better value, so 900 after 1200 changes nothing, while getLevelScore reads the older key in the
// store and gives -1 until that key exists.
TEST_F(LevelResultsStoreTest, ResultsForwardToTheMapsAndOlderKeysReadBack) {
    installLevels(emptyLevels(10));
    results()->setLevelScore(4, 1200);
    results()->setLevelScore(4, 900);
    results()->setLevelStars(4, 2);
    EXPECT_EQ(members()->GetLevelsScores(4), 1200);
    EXPECT_EQ(members()->GetLevelsStars(4), 2);
    EXPECT_EQ(results()->getLevelScore(4), -1);
    store()->setIntegerForKey("score_level_4", 77);
    EXPECT_EQ(results()->getLevelScore(4), 77);
}

class FBUserDefaultTest : public LevelDataFixture {};

// Values are gathered from the default store and then written after the switch to the user's own.
// One of the two keys is enough for the scan to go on: level 1 has a score but no stars and is
// still looked at.
TEST_F(FBUserDefaultTest, TheFirstUserTakesOverOlderResultsAndTicketsIntoItsOwnStore) {
    installLevels(emptyLevels(10));
    store()->setIntegerForKey("stars_level_0", 3);
    store()->setIntegerForKey("score_level_0", 1500);
    store()->setIntegerForKey("score_level_1", 200);
    // Level index 2 has neither key: the scan stops there and index 3 is not taken.
    store()->setIntegerForKey("score_level_3", 999);
    store()->setIntegerForKey("world_2_tickets", 4);
    store()->setIntegerForKey("coins", 55);
    members()->SetLevelsScores(1, 500);

    results()->setUser("1000234");
    EXPECT_EQ(results()->getUserId(), "1000234");
    EXPECT_EQ(store()->getStoreName(), "1000234");
    EXPECT_EQ(members()->GetLevelsScores(0), 1500);
    EXPECT_EQ(members()->GetLevelsStars(0), 3);
    EXPECT_EQ(members()->GetLevelsScores(1), 500);  // the better one stays
    EXPECT_EQ(members()->GetLevelsScores(3), -1);
    EXPECT_EQ(store()->getIntegerForKey("world_2_tickets", 0), 4);
    // Worlds without tickets get no key in the new store, not even one with 0.
    EXPECT_FALSE(store()->hasKey("world_1_tickets"));
    // The user's own store had no coins: it starts with 30, which the host's copy learns.
    EXPECT_EQ(store()->getIntegerForKey("coins", 0), 30);
    EXPECT_EQ(Monetizing::getInstance()->getCoinsBalance(), 30);

    // Both stores keep their own values across a restart.
    restart();
    // After a restart the default store is open again, with the 55 coins that were not passed on
    // to the user.
    EXPECT_EQ(store()->getIntegerForKey("coins", 0), 55);
    ASSERT_TRUE(store()->switchStore("1000234"));
    EXPECT_EQ(store()->getIntegerForKey("world_2_tickets", 0), 4);
}

// An empty id stands for no user. The 12 coins stay, and the starting 30 are written when the key
// is missing, so repeated calls cannot top up a balance.
TEST_F(FBUserDefaultTest, NoUserKeepsTheDefaultStoreAndOnlyFillsMissingCoins) {
    store()->setIntegerForKey("coins", 12);
    results()->setUser("");
    EXPECT_EQ(store()->getStoreName(), "");
    EXPECT_EQ(store()->getIntegerForKey("coins", 0), 12);
    store()->deleteValueForKey("coins");
    results()->setUser("");
    EXPECT_EQ(store()->getIntegerForKey("coins", 0), 30);
}

TEST_F(FBUserDefaultTest, AnotherUserSwitchesStoresWithoutTakingOverResults) {
    installLevels(emptyLevels(10));
    results()->setUser("111");
    // Written into the store of user 111, which is open at this point. The switch to 222 must not
    // read it into the maps.
    store()->setIntegerForKey("score_level_0", 800);
    results()->setUser("222");
    EXPECT_EQ(store()->getStoreName(), "222");
    EXPECT_EQ(members()->GetLevelsScores(0), -1);
}

// Letters, digits and the hyphen stay; any other byte becomes an underscore and two upper-case hex
// digits, so a dot turns into _2E. The underscore is escaped as well, which keeps different ids
// from meeting in one name. Characters outside ASCII are escaped byte by byte.
TEST_F(FBUserDefaultTest, EveryUserIdGetsASafeDistinctStoreName) {
    const std::string longId(200, 'a');
    struct Case {
        std::string id;
        std::string name;
    };
    const Case cases[] = {
        {"", ""},
        {"10153402937", "10153402937"},
        {"Ab-9", "Ab-9"},
        {"a_b", "a_5Fb"},
        {"a.b", "a_2Eb"},
        {"a_2Eb", "a_5F2Eb"},  // differs from the name of "a.b"
        {"../x", "_2E_2E_2Fx"},
        {"\xC3\xA9", "_C3_A9"},
        {std::string("a\0b", 3), "a_00b"},
    };
    for (const Case& c : cases) EXPECT_EQ(FBUserDefault::storeNameForUser(c.id), c.name) << c.name;

    // An id this long gets _h and 16 more characters instead. h is no hex digit, so such a name
    // cannot equal an escaped one.
    const std::string hashed = FBUserDefault::storeNameForUser(longId);
    EXPECT_EQ(hashed.size(), 18u);
    EXPECT_EQ(hashed.rfind("_h", 0), 0u);
    EXPECT_NE(hashed, FBUserDefault::storeNameForUser(longId + "b"));

    // The store accepts every such name: a user is never left in the default store.
    for (const std::string& id : {std::string("user@example.com"), std::string("a b/c"), longId}) {
        // Each id contains characters that need escaping or is too long to be used as it stands. A
        // refused name would leave the previous store open and fail the comparison.
        results()->setUser(id);
        EXPECT_EQ(store()->getStoreName(), FBUserDefault::storeNameForUser(id)) << id;
        EXPECT_FALSE(store()->getStoreName().empty());
    }
}

}  // namespace
