#include <gtest/gtest.h>

#include "app/DefaultRezedoMenuItem.h"
#include "app/SceneLayer.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "boosts/PurchaseBoostPopup.h"
#include "economy/VideoAds.h"
#include "economy/Wallet.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/Text.h"
#include "level/ArcadeLevelLayer.h"
#include "map/LevelsMapLayer.h"
#include "map/support/MapFixture.h"
#include "popups/BasePopUp.h"

namespace {

using puzzle::LevelsMapLayer;
using Touch = eng::ui::Widget::TouchEventType;

class LevelsMapLayerEnterTest : public MapFixture {
protected:
    // Builds a map of 22 levels with `greatest` levels passed and opens level `level`'s popup.
    BasePopUp* openLevel(int greatest, int level) {
        buildMap(22, greatest);
        map_->OpenPreLevelCommon(level);
        step(30);
        return map_->getPreLevelPopup();
    }
    // Presses play and lets the level scene come in.
    void play() {
        map_->PlayLevelClicked(nullptr, Touch::ENDED);
        step(40);
    }
    bool inLevel() const { return SceneLayer::runningAs<puzzle::ArcadeLevelLayer>() != nullptr; }
};

TEST_F(LevelsMapLayerEnterTest, APressedLevelOpensItsPopup) {
    puzzle::SharedMembers::getInstance()->levelsStars[0] = 2;
    buildMap(22, 3);
    map_->LevelClicked(map_->getLevelButton(0));
    step(30);
    BasePopUp* popup = map_->getPreLevelPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isOpen());
    EXPECT_EQ(popup->getTag(), LevelsMapLayer::kPreLevelPopupTag);
    EXPECT_EQ(puzzle::LevelsFactory::getInstance()->GetCurrentLevel(), 1);
    EXPECT_EQ(map_->getMarkerLevel(), 0);
    EXPECT_EQ(static_cast<eng::ui::Text*>(popup->getChildByName("level_txt"))->getString(), "LEVEL 1");
    EXPECT_TRUE(popup->getChildByName("star_full_center")->isVisible());
    EXPECT_FALSE(popup->getChildByName("star_full_right")->isVisible());
    EXPECT_TRUE(map_->isMenuHidden());
}

// The paywall asks for a video before a level not yet won: level 5, or a level just after a coin
// level (8, 13, ...), at most twice a run, once a video can show, until it has been seen once.
TEST_F(LevelsMapLayerEnterTest, ThePaywallComesBeforeTheLevelsItGuards) {
    struct Case {
        const char* name;
        int greatest;
        int level;
        int seenThisRun;
        bool video;
        bool watchedKey;
        bool paywall;
    };
    const Case cases[] = {
        {"level 5", 4, 5, 0, true, false, true},        {"level 8", 7, 8, 0, true, false, true},
        {"level 13", 12, 13, 0, true, false, true},     {"level 6", 5, 6, 0, true, false, false},
        {"a replay of 5", 9, 5, 0, true, false, false}, {"two this run", 4, 5, 2, true, false, false},
        {"no video", 4, 5, 0, false, false, false},     {"seen before", 4, 5, 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        VideoAds::getInstance()->SetVideoAvailable(c.video);
        openLevel(c.greatest, c.level);
        puzzle::SharedMembers::getInstance()->SetVideoPaywallAdWatched(c.watchedKey);
        for (int i = 0; i < c.seenThisRun; ++i)
            puzzle::SharedMembers::getInstance()->setPayWallWatchedCounter();
        play();
        EXPECT_EQ(map_->getPaywallPopup() != nullptr, c.paywall);
        EXPECT_EQ(inLevel(), !c.paywall);
    }
}

TEST_F(LevelsMapLayerEnterTest, AWatchedPaywallPaysAndStartsTheLevel) {
    VideoAds::getInstance()->SetVideoAvailable(true);
    openLevel(4, 5);
    play();
    ASSERT_NE(map_->getPaywallPopup(), nullptr);
    const int coins = Wallet::getInstance()->GetCoinsCount();
    bool continued = false;
    map_->VideoPayWallWatchCompleted([&continued] { continued = true; });
    step(40);
    EXPECT_TRUE(continued);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), coins + 15);
    EXPECT_TRUE(puzzle::SharedMembers::getInstance()->GetVideoPaywallAdWatched());
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->getPayWallWatchedCounter(), 1);
}

TEST_F(LevelsMapLayerEnterTest, ADismissedPaywallStillStartsTheLevelAndIsNotShownAgain) {
    VideoAds::getInstance()->SetVideoAvailable(true);
    openLevel(4, 5);
    play();
    BasePopUp* paywall = map_->getPaywallPopup();
    ASSERT_NE(paywall, nullptr);
    map_->videoPaywallXbtnClicked(paywall->getChildByName("x_btn"), Touch::ENDED);
    step(60);
    EXPECT_TRUE(inLevel());
    EXPECT_TRUE(puzzle::SharedMembers::getInstance()->GetVideoPaywallAdWatched());
}

TEST_F(LevelsMapLayerEnterTest, ASuperAimChosenAtOneIsPaidAtPlay) {
    eng::UserDefault::getInstance()->setIntegerForKey("super_aim_amount", 1);
    BasePopUp* popup = openLevel(3, 2);
    eng::ui::Widget* aim = popup->getChildByTag(LevelsMapLayer::kSuperAimButtonTag);
    ASSERT_NE(aim, nullptr);
    map_->PreBoostButtonClicked(aim, Touch::ENDED);
    EXPECT_TRUE(puzzle::SharedMembers::getInstance()->GetIsSuperAimActive());
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("super_aim_amount", 2), 1)
        << "paid only at play";
    play();
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("super_aim_amount", 2), 0);
    // Back on the map, the next opening offers to buy one.
    map_->OpenPreLevelCommon(2);
    EXPECT_TRUE(aim->getChildByName("add_boost")->isVisible());
    EXPECT_FALSE(puzzle::SharedMembers::getInstance()->GetIsSuperAimActive());
}

// With none owned, a pre-boost opens the coin purchase of its map product (one popup, its product
// changed per opening); a purchase adds one and shows the boost chosen, play takes it again, and the
// purchase report reaches no other offer of the map.
TEST_F(LevelsMapLayerEnterTest, APreBoostWithNoneOwnedIsBoughtFromItsPopup) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setIntegerForKey("super_aim_amount", 0);
    store->setIntegerForKey("super_swap_amount", 0);
    Wallet::getInstance()->SetCoinsCount(100);
    BasePopUp* popup = openLevel(3, 2);
    map_->StarterPackClicked(nullptr);  // the starter popup built once, then closed
    step(30);
    map_->getStarterPopup()->CloseWithPresetCallback();
    step(30);
    map_->OpenPreLevelCommon(2);
    step(30);
    eng::ui::Widget* aim = popup->getChildByTag(LevelsMapLayer::kSuperAimButtonTag);
    eng::ui::Widget* swap = popup->getChildByTag(LevelsMapLayer::kSuperSwapButtonTag);
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(swap, nullptr);

    map_->PreBoostButtonClicked(swap, Touch::ENDED);
    step(30);
    PurchaseBoostPopup* shop = map_->getBoostPurchasePopup();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isOpen());
    EXPECT_EQ(shop->getProduct(), LevelsMapLayer::kSuperSwapMapProduct);
    EXPECT_TRUE(shop->getChildByName("boost5_panel")->isVisible());
    shop->CloseWithPresetCallback();
    step(30);

    map_->PreBoostButtonClicked(aim, Touch::ENDED);
    step(90);  // a press while it opens would only lose its highlight
    EXPECT_EQ(map_->getBoostPurchasePopup(), shop) << "built once";
    EXPECT_EQ(shop->getProduct(), LevelsMapLayer::kSuperAimMapProduct);
    EXPECT_TRUE(shop->getChildByName("boost6_panel")->isVisible());
    EXPECT_FALSE(shop->getChildByName("boost5_panel")->isVisible());
    shop->PurchaseButtonClicked(nullptr, Touch::ENDED);
    step(30);
    EXPECT_FALSE(shop->isOpen());
    EXPECT_EQ(store->getIntegerForKey("super_aim_amount", 2), 1);
    EXPECT_TRUE(puzzle::SharedMembers::getInstance()->GetIsSuperAimActive());
    EXPECT_FALSE(aim->getChildByName("add_boost")->isVisible());
    EXPECT_NE(aim->getColor(), eng::Color3B::WHITE) << "shown chosen";
    EXPECT_TRUE(aim->isTouchEnabled());
    EXPECT_FALSE(store->getBoolForKey("did_buy_starter", false)) << "the report is the boost's only";
    EXPECT_TRUE(map_->getStarterButton()->isVisible());
    play();
    EXPECT_EQ(store->getIntegerForKey("super_aim_amount", 2), 0);
}

// The way back refreshes the buttons of the greatest level and the one before it, and those of a
// level left pending (then forgotten); the marker stands before the current level.
TEST_F(LevelsMapLayerEnterTest, ComingBackOpensTheButtonsAroundTheProgress) {
    struct Case {
        const char* name;
        int greatestAtBuild;
        int greatestNow;
        int pending;
        std::vector<int> opened;
        std::vector<int> stillLocked;
        int marker;
    };
    const Case cases[] = {
        {"greatest 1", 0, 1, -1, {1}, {2}, 0},
        {"greatest 5", 3, 5, -1, {4, 5}, {6}, 4},
        {"a pending level", 3, 3, 8, {7, 8}, {6, 9}, 2},  // the marker goes back to the current level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
        buildMap(22, c.greatestAtBuild);
        members->SetUserGreatestLevel(c.greatestNow);
        puzzle::LevelsFactory::getInstance()->SetCurrentLevel(c.greatestNow);
        members->lastPlayedLevel = c.pending;
        map_->mapReturned();
        for (int index : c.opened) {
            EXPECT_TRUE(map_->getLevelRecords()[static_cast<size_t>(index)].unlocked) << index;
            EXPECT_TRUE(map_->getLevelButton(index)->isEnabled()) << index;
        }
        for (int index : c.stillLocked) EXPECT_FALSE(map_->getLevelButton(index)->isEnabled()) << index;
        EXPECT_EQ(members->lastPlayedLevel, -1);
        EXPECT_EQ(map_->getMarkerLevel(), c.marker);
    }
}

}  // namespace
