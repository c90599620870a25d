/*
 * Checks how a boost's counts are stored, read back and changed. A boost keeps owned ones, ones
 * for the current level and ones pending for the next level. The tests write the store first and
 * build the boost afterwards, since the owned count is read at construction. BoostManager serves
 * for the path that saves a count and reads it again after a restart.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/JsonConverter.h"
#include "app/JsonNumber.h"
#include "board/LevelDataFixture.h"
#include "boosts/BoostManager.h"
#include "boosts/NewBoost.h"
#include "engine/store/UserDefault.h"
#include "engine/values/Dictionary.h"

namespace {

class NewBoostTest : public LevelDataFixture {};

TEST_F(NewBoostTest, TheStoredTextGivesTheOwnedCount) {
    struct Case {
        const char* text;
        int owned;
    };
    // Only an object whose count is a JSON number is read. The string "3" and the array [3] both
    // give zero, as does text that does not parse, and the type is then TYPE_NONE.
    for (const Case& c : {Case{"", 0}, Case{"x", 0}, Case{"{}", 0}, Case{"{\"count\":\"3\"}", 0},
                          Case{"[3]", 0}, Case{"{\"count\":3}", 3}}) {
        SCOPED_TRACE(c.text);
        eng::UserDefault::getInstance()->setStringForKey("2_boost", c.text);
        const NewBoost fireball(NAME_FIREBALL);
        EXPECT_EQ(fireball.GetCountOfRevertBoost(), c.owned);
        EXPECT_EQ(fireball.GetType(), c.owned > 0 ? TYPE_OWNED : TYPE_NONE);
    }
}

// The count goes into the store as a JSON number, so it comes back after a restart.
TEST_F(NewBoostTest, OwnedBoostsSurviveARestart) {
    BoostManager::getInstance()->SetBoost(NAME_FIREBALL, TYPE_OWNED, 3, false);
    const std::string text = eng::UserDefault::getInstance()->getStringForKey("2_boost");
    const eng::Dictionary* stored = JsonConverter::dictionaryFrom(text);
    ASSERT_NE(stored, nullptr) << text;
    // The cast fails if the count was written as a string, a form that the test above shows being
    // read as zero.
    const auto* count = dynamic_cast<const JsonNumber*>(stored->objectForKey("count"));
    ASSERT_NE(count, nullptr) << text;
    EXPECT_EQ(count->intValue(), 3);

    restart();
    EXPECT_EQ(BoostManager::getInstance()->GetBoost(NAME_FIREBALL)->GetCountOfRevertBoost(), 3);
    EXPECT_EQ(BoostManager::getInstance()->GetBoost(NAME_BOMB)->GetCountOfRevertBoost(), 0);
}

TEST_F(NewBoostTest, CountsChangeByTypeAndTheTypeFollows) {
    struct Case {
        int type;
        int n;
        bool nextLevel;
        int owned, level, pending;
        Type result;
    };
    // Each case starts from one owned boost and one for this level.
    for (const Case& c : {
             // The level count decides the type first: TYPE_LEVEL while it is above zero, else
             // TYPE_OWNED here. Taking one level boost from 1 owned and 1 level leaves 1 and 0,
             // hence TYPE_OWNED.
             Case{TYPE_NONE, 2, false, 1, 3, 0, TYPE_LEVEL},
             Case{TYPE_LEVEL, -1, false, 1, 0, 0, TYPE_OWNED},
             Case{TYPE_LEVEL, 2, true, 1, 1, 2, TYPE_LEVEL},
             Case{TYPE_OWNED, 2, false, 3, 1, 0, TYPE_LEVEL},
             Case{TYPE_OWNED_TOO, -1, false, 0, 1, 0, TYPE_LEVEL},
         }) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " n " << c.n << " next " << c.nextLevel);
        eng::UserDefault::getInstance()->setStringForKey("1_boost", "{\"count\":1}");
        NewBoost bomb(NAME_BOMB);
        bomb.increaseOrDecreaseCount(TYPE_LEVEL, 1, false);
        bomb.SetHadEarnedBoostByPlaying(true);
        // Cleared after the set-up grant, so finding it true later proves that the tested call set
        // it.
        bomb.SetShouldUpdateCount(false);

        bomb.increaseOrDecreaseCount(c.type, c.n, c.nextLevel);
        EXPECT_EQ(bomb.GetCountOfRevertBoost(), c.owned);
        EXPECT_EQ(bomb.GetCountOfUnrevertBoost(), c.level);
        EXPECT_EQ(bomb.GetPendingLevelCount(), c.pending);
        EXPECT_EQ(bomb.GetType(), c.result);
        EXPECT_TRUE(bomb.GetShouldUpdateCount());
        // Taking a level boost clears the earned mark; owned changes and grants keep it.
        EXPECT_EQ(bomb.GetHadEarnedBoostByPlaying(), !(c.type < TYPE_OWNED && c.n < 0));
        // The next level's grant becomes this level's when a level starts.
        bomb.ResetUnRevertBoost();
        // The pending count replaces the level count and is not added to it: 1 for this level and
        // 2 pending give 2, not 3.
        EXPECT_EQ(bomb.GetCountOfUnrevertBoost(), c.pending);
    }
}

}  // namespace
