#include <gtest/gtest.h>

#include "app/DefaultRezedoMenuItem.h"
#include "app/WeakRef.h"
#include "board/FBUserDefault.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/store/UserDefault.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "engine/ui/extension/ScrollView.h"
#include "engine/ui/extension/TableView.h"
#include "engine/ui/extension/TableViewCell.h"
#include "map/LazyNodeMap.h"
#include "map/LevelsMapLayer.h"
#include "map/support/MapFixture.h"

using puzzle::LevelsMapLayer;

namespace {

class LevelsMapLayerTest : public MapFixture {};

// The trail image is 960 x 1920 and the window 720 wide: section scale 0.75, a section 1440 high,
// the template button 106.875 wide; the container is 0.2 x 1280 + sections x 1440 below the clouds.
TEST_F(LevelsMapLayerTest, LevelsSitOnTheirSectionsPlaces) {
    struct Case {
        int levels;
        int level;
        int x;
        int y;
    };
    const Case cases[] = {
        {22, 1, 312, 393},          // near the bottom of the lowest section
        {22, 11, 462, 1436},        // the section's last place
        {22, 12, 312, 1833},        // level 1's place one section higher
        {22, 22, 462, 2876},        // the last level
        {3070, 3070, 312, 402153},  // the 280th section's first place, over the last counted one
    };
    int installed = 0;
    for (const Case& c : cases) {
        if (c.levels != installed && installed != 0) {
            TearDown();
            SetUp();
        }
        installed = c.levels;
        buildMap(c.levels);
        const puzzle::LevelMeta& record = map_->getLevelRecords().at(static_cast<size_t>(c.level - 1));
        EXPECT_EQ(record.posX, c.x) << c.levels << " levels, level " << c.level;
        EXPECT_EQ(record.posY, c.y) << c.levels << " levels, level " << c.level;
        EXPECT_EQ(record.number, c.level);
    }
}

TEST_F(LevelsMapLayerTest, RecordsForEveryLevelButtonsOnlyNearTheScreen) {
    buildMap(3070);
    EXPECT_EQ(map_->getLevelRecords().size(), 3070u);
    EXPECT_GT(map_->getBuiltButtonCount(), 0);
    EXPECT_LT(map_->getBuiltButtonCount(), 60);
    ASSERT_NE(map_->getLevelButton(0), nullptr);
    EXPECT_EQ(map_->getLevelButton(0)->getTag(), 1);
    EXPECT_EQ(map_->getLevelButton(3000), nullptr);
}

TEST_F(LevelsMapLayerTest, StarsUnderAButtonFollowTheStoredStarsOnce) {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    for (int stars = 0; stars <= 3; ++stars) members->levelsStars[stars] = stars;
    buildMap(22, 4);
    eng::SpriteBatchNode* batch = map_->getStarBatch();
    for (int level = 0; level <= 3; ++level) {
        map_->UpdateMenuItemForLevel(level);  // a refresh adds no second star
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(batch->getChildByTag(10 * level + 100000 + k) != nullptr, k <= level)
                << "level index " << level << ", star " << k;
    }
    EXPECT_EQ(batch->getChildrenCount(), 0u + 1 + 2 + 3);
}

TEST_F(LevelsMapLayerTest, CoinsHangOverLevelsNotYetPassed) {
    struct Case {
        int greatest;
        int foundCoins;
        std::vector<int> withCoin;
        std::vector<int> without;
    };
    const Case cases[] = {
        {0, 0, {2, 7, 12, 17}, {0, 1, 3}},
        {0, 7, {12, 17}, {2, 7}},
        {9, 0, {12, 17}, {2, 7}},  // greatest - 1 = 8 is passed
        {3, 0, {7, 12}, {2}},      // level index 2 = greatest - 1
    };
    for (const Case& c : cases) {
        eng::UserDefault::getInstance()->setIntegerForKey("last_level_found_coins", c.foundCoins);
        buildMap(22, c.greatest);
        for (int level : c.withCoin)
            EXPECT_NE(map_->getCoinSprite(level), nullptr)
                << "greatest " << c.greatest << ", level " << level;
        for (int level : c.without)
            EXPECT_EQ(map_->getCoinSprite(level), nullptr)
                << "greatest " << c.greatest << ", level " << level;
    }
}

TEST_F(LevelsMapLayerTest, ABandOneBeyondTheScreenStaysTwoBeyondDetaches) {
    buildMap(3070);
    const float band = map_->getBandNode(0)->getContentSize().height;
    // The screen's bottom in band 10: band 11 is within the margin, band 12 is not.
    scrollTo(-10.f * band - 10.f);
    EXPECT_TRUE(map_->isBandAttached(10));
    EXPECT_TRUE(map_->isBandAttached(11));
    EXPECT_TRUE(map_->isBandAttached(9));
    EXPECT_FALSE(map_->isBandAttached(13));
    // Further up: band 9 is now two below the screen and detaches on the next scroll.
    scrollTo(-11.f * band - 10.f);
    EXPECT_TRUE(map_->isBandAttached(10));
    EXPECT_FALSE(map_->isBandAttached(9));
    EXPECT_NE(map_->getLevelButton(11 * 11), nullptr);
}

TEST_F(LevelsMapLayerTest, CullingDetachesBandsOffTheScreenAndReleasesTheirSections) {
    buildMap(3070);
    const float band = map_->getBandNode(0)->getContentSize().height;
    scrollTo(-20.f * band);
    ASSERT_TRUE(map_->getSections()[10]->isLoaded());
    settle(1.1f);
    EXPECT_EQ(map_->getBandNode(10)->getParent(), nullptr);
    EXPECT_FALSE(map_->getSections()[10]->isLoaded());
    EXPECT_NE(map_->getSections()[10]->getSprite(), nullptr);  // kept for the next scroll
    EXPECT_NE(map_->getBandNode(20)->getParent(), nullptr);
    scrollTo(-10.f * band);
    EXPECT_TRUE(map_->getSections()[10]->isLoaded());
}

// Fewer than 11 levels make no counted section; culling and scrolling to a level must not divide
// by that zero (the band on screen would be lost).
TEST_F(LevelsMapLayerTest, AMapOfFiveLevelsKeepsItsButtonsOnScreen) {
    buildMap(5);
    ASSERT_EQ(map_->getLevelRecords().size(), 5u);
    settle(2.f);
    EXPECT_TRUE(map_->isBandAttached(0));
    ASSERT_NE(map_->getLevelButton(0), nullptr);
    EXPECT_NE(map_->getLevelButton(0)->getParent(), nullptr);
    map_->scrollToSpecificLevel(5, true);
    EXPECT_EQ(map_->getScrollView()->getContentOffset().y, -1.f * 0.f) << "level 5 is within 4 of the bottom";
}

// A map held past its scene (here by a weak reference, let go only in a later frame's pass) dies
// after the next map was set up: the next one must still build and not be taken for gone.
TEST_F(LevelsMapLayerTest, AMapDyingLateLeavesTheNextOneBuilding) {
    buildMap(22);
    WeakRef old(map_);
    buildMap(22);
    old = nullptr;
    settle(2.f);
    EXPECT_TRUE(map_->isMapBuilt());
    EXPECT_FALSE(puzzle::SharedMembers::getInstance()->mapLayerDestroyed);
}

TEST_F(LevelsMapLayerTest, TheMarkerStandsAtTheGreatestLevelWhenBuilt) {
    buildMap(22, 13);
    EXPECT_EQ(map_->getMarkerLevel(), 13);
    EXPECT_EQ(map_->getMarker()->getParent(), map_->getContainer());
}

// 20 levels a colour, 16 colours; a missing colour takes the next present one, and with none of
// them the search stops after one cycle on the plain button.
TEST_F(LevelsMapLayerTest, ButtonFramesCycleThroughPresentColoursThenFallBack) {
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    frames->removeSpriteFrames();
    EXPECT_EQ(LevelsMapLayer::GetLevelButtonSprite(1), "level_btn.png");
    buildMap(5);  // preloads the sheet with all 16 colours
    eng::SpriteFrame* third = frames->getSpriteFrameByName("plinvar3.png");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(LevelsMapLayer::GetLevelButtonSprite(1), "plinvar1.png");
    EXPECT_EQ(LevelsMapLayer::GetLevelButtonSprite(21), "plinvar2.png");
    EXPECT_EQ(LevelsMapLayer::GetLevelButtonSprite(321), "plinvar1.png");
    eng::RefPtr<eng::SpriteFrame> kept(third);
    frames->removeSpriteFrames();
    frames->addSpriteFrame(kept.get(), "plinvar3.png");
    EXPECT_EQ(LevelsMapLayer::GetLevelButtonSprite(1), "plinvar3.png");
    EXPECT_EQ(LevelsMapLayer::GetLevelButtonSprite(45), "plinvar3.png");
    EXPECT_EQ(LevelsMapLayer::GetLevelButtonSprite(61), "plinvar3.png");  // round the cycle
}

// --- Friends ----------------------------------------------------------------------------------

TEST_F(LevelsMapLayerTest, FriendsAreFiledTwoAboveTheirCappedLevel) {
    buildMap(22, 10);
    map_->fileFriends({{"ann", 1}, {"ben", 0}, {"cid", 15}, {"dan", 5}, {"bad/../id", 4}, {"", 4}});
    const auto& byKey = map_->getFriendsByKey();
    ASSERT_EQ(byKey.count(3), 1u);
    EXPECT_EQ(byKey.at(3).size(), 2u);  // level 1 and level 0 (raised to 1)
    ASSERT_EQ(byKey.count(10), 1u);     // beyond the cap of greatest - 2 = 8
    EXPECT_EQ(byKey.at(10).front().id, "cid");
    EXPECT_EQ(byKey.at(10).front().level, 8);
    ASSERT_EQ(byKey.count(7), 1u);
    EXPECT_EQ(byKey.count(6), 0u) << "ids that could not name a picture are skipped";
}

TEST_F(LevelsMapLayerTest, AStackShowsAtMostThreePictures) {
    buildMap(22, 10);
    map_->fileFriends({{"a1", 1}, {"a2", 1}, {"a3", 1}, {"a4", 1}});
    eng::Node* button = map_->getLevelButton(2);
    ASSERT_NE(button, nullptr);
    eng::Node* stack = button->getParent()->getChildByTag(3 + LevelsMapLayer::kFriendStackTagOffset);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->getChildrenCount(), 3u);
    map_->removeFriendsOnLevels();
    EXPECT_EQ(button->getParent()->getChildByTag(3 + LevelsMapLayer::kFriendStackTagOffset), nullptr);
}

// The player joins the friends' scores with their own best (raised when listed lower), and goes
// before a friend with the same score.
TEST_F(LevelsMapLayerTest, ThePlayerIsListedAmongFriendsAndFirstOnATie) {
    buildMap(22, 3);
    FBUserDefault::getInstance()->setUser("me");
    puzzle::SharedMembers::getInstance()->levelsScores[0] = 50;
    ASSERT_TRUE(map_->setFriendsHighScores({{"ann", "Ann", 50}, {"ben", "Ben", 80}, {"me", "Me", 20}}, 1));
    const auto& scores = map_->getFriendsHighScores();
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ(scores[0].id, "ben");
    EXPECT_EQ(scores[1].id, "me");
    EXPECT_EQ(scores[1].score, 50);
    EXPECT_EQ(scores[2].id, "ann");
}

// The pre-level popup's table shows one "friends_item" row per score, four in view, with the name as
// plain text and the place marks of the first five; the player's button scrolls to a far row.
TEST_F(LevelsMapLayerTest, TheFriendsTableShowsARowPerScore) {
    buildMap(22, 3);
    FBUserDefault::getInstance()->setUser("me");
    map_->OpenPreLevelCommon(1);
    settle(1.f);
    eng::extension::TableView* table = map_->getFriendsTable();
    ASSERT_NE(table, nullptr);
    EXPECT_FLOAT_EQ(map_->cellSizeForTable(table).width, table->getViewSize().width / 4 - 1);
    std::vector<ziSFriendsScoreForLevel> scores;
    for (int i = 0; i < 6; ++i)
        scores.push_back({"f" + std::to_string(i), "%s%n friend " + std::to_string(i), 100 - i});
    scores.push_back({"me", "Me", 1});
    ASSERT_TRUE(map_->setFriendsHighScores(scores, 1));
    table->reloadData();  // as the scores' answer does
    EXPECT_EQ(map_->numberOfCellsInTableView(table), 7);
    struct Case {
        int row;
        const char* name;
        const char* place;  // the mark shown, or null
    };
    for (const Case& c : {Case{0, "%s%n friend 0", "friend_place1"},
                          Case{4, "%s%n friend 4", "friend_place5"}, Case{5, "%s%n friend 5", nullptr}}) {
        SCOPED_TRACE(c.row);
        eng::Node* holder = map_->tableCellAtIndex(table, c.row)->getChildByTag(123321);
        ASSERT_NE(holder, nullptr);
        auto* row = dynamic_cast<eng::ui::Widget*>(holder->getChildByTag(123322));
        ASSERT_NE(row, nullptr);
        auto* name = dynamic_cast<eng::ui::Text*>(eng::ui::Widget::seekWidgetByName(row, "friend_name"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), c.name);
        for (int place = 1; place <= 5; ++place) {
            const std::string mark = "friend_place" + std::to_string(place);
            EXPECT_EQ(eng::ui::Widget::seekWidgetByName(row, mark)->isVisible(), c.place && mark == c.place)
                << mark;
        }
    }
    map_->MeButtonClicked(nullptr, eng::ui::Widget::TouchEventType::ENDED);
    settle(1.f);
    const float cell = map_->cellSizeForTable(table).width;
    EXPECT_GE(-table->getContentOffset().x + table->getViewSize().width, 7 * cell - 1)
        << "the last row in view";
}

}  // namespace
