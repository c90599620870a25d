/*
 * Plays the boost rules on a started level: how bombs and fireballs are earned, loaded on the
 * cannon, taken back, shown on their lanterns and bought. The tests drive the shared BoostManager
 * directly and read the results from it, from the level's mode, from the lantern badges and from
 * the purchase popup. Owned boosts and boosts of the level are counted apart, and loading one
 * takes it off its count. The lantern tests must build the GUI before they look up an item or its
 * badges.
 */
#include <gtest/gtest.h>

#include "board/Ball.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostHelper.h"
#include "boosts/BoostManager.h"
#include "boosts/PurchaseBoostPopup.h"
#include "economy/Wallet.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "host/substitute/SubstituteHost.h"
#include "level/ArcadeLevelLayer.h"
#include "level/support/LevelSceneFixture.h"
#include "rules/ArcadeRezedosMode.h"

using puzzle::ArcadeLevelLayer;

namespace {

// The accessors ask for the manager again at each call, so they stay right after a test has
// destroyed the instance and a new one has taken its place.
class BoostManagerTest : public LevelSceneFixture {
protected:
    // Scripts the price multiplier before the level starts, so that prices read later are the
    // table's own. The layer can come back null, which is why the tests assert on it before use.
    ArcadeLevelLayer* start() {
        // Prices as a device's: the table's coins times 1.
        host().script("plinvaro/zirir/main/PlinvaroOriginal", "getPriceMultiplier", 1.0);
        ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 4, 1}, {0, 5, 2}, {0, 6, 3}}, 10));
        settle();
        return layer;
    }
    static BoostManager* boosts() { return BoostManager::getInstance(); }
    static NewBoost* bomb() { return boosts()->GetBoost(NAME_BOMB); }
    static NewBoost* fireball() { return boosts()->GetBoost(NAME_FIREBALL); }
};

TEST_F(BoostManagerTest, ALanternTapLoadsTakesBackSwapsOrOffersThePurchase) {
    struct Case {
        const char* what;
        int ownedBombs, ownedFireballs, levelFireballs;
        // NAME_NONE leaves the cannon empty before the tap.
        Name loaded;  // put on the cannon before the tap
        Name tapped;
        Name onCannon;
        int purchase;  // the product offered, 0 none
        // Owned counts once the tap is done; a boost that sits on the cannon is no longer part of
        // them.
        int bombsAfter, fireballsAfter;
    };
    for (const Case& c : {
             // Loading takes the boost off its count at once: one owned bomb, one tap, and the
             // bomb is on the cannon with 0 left. In the third case the bomb is loaded first (1 to
             // 0), and the tap puts it back (0 to 1).
             Case{"an owned bomb loads", 1, 0, 0, NAME_NONE, NAME_BOMB, NAME_BOMB, 0, 0, 0},
             Case{"no bomb left: its purchase", 0, 0, 0, NAME_NONE, NAME_BOMB, NAME_NONE, 15, 0, 0},
             Case{"the loaded bomb goes back", 1, 0, 0, NAME_BOMB, NAME_BOMB, NAME_NONE, 0, 1, 0},
             Case{"the other boost swaps in", 1, 1, 0, NAME_BOMB, NAME_FIREBALL, NAME_FIREBALL, 0, 1, 0},
             Case{"no fireball left: its purchase, the bomb stays", 1, 0, 0, NAME_BOMB, NAME_FIREBALL,
                  NAME_BOMB, 5, 0, 0},
             Case{"a loaded level boost cannot be taken back", 1, 0, 1, NAME_FIREBALL, NAME_BOMB,
                  NAME_FIREBALL, 0, 1, 0},
         }) {
        SCOPED_TRACE(c.what);
        // Each case on a fresh level and fresh counts.
        BoostManager::destroyInstance();
        ArcadeLevelLayer* layer = start();
        ASSERT_NE(layer, nullptr);
        // SetBoost adds to the count instead of replacing it, so the difference to the wanted
        // number is passed. With 3 bombs at hand and 1 wanted, the call adds -2.
        boosts()->SetBoost(NAME_BOMB, TYPE_OWNED, c.ownedBombs - bomb()->GetCountOfRevertBoost(), false);
        boosts()->SetBoost(NAME_FIREBALL, TYPE_OWNED, c.ownedFireballs - fireball()->GetCountOfRevertBoost(),
                           false);
        // The level count is passed as it is, since the new manager holds no level fireballs yet.
        boosts()->SetBoost(NAME_FIREBALL, TYPE_LEVEL, c.levelFireballs, false);
        // The boost is loaded under its current type, so the level fireball of the last case goes
        // on as a level boost, which the tap then cannot take back.
        if (c.loaded != NAME_NONE)
            boosts()->loadBoostOnCannon(c.loaded, boosts()->GetType(c.loaded), false);

        boosts()->BoostClicked(layer, c.tapped);
        EXPECT_EQ(boosts()->GetCannonBoost(), c.onCannon);
        // The mode keeps its own record of the loaded boost, and it must agree with the manager's
        // after each tap.
        EXPECT_EQ(layer->ArcadeMode()->GetCurrentBoost(), c.onCannon);
        PurchaseBoostPopup* popup = layer->getPurchasePopup();
        // No popup counts as product 0, so the cases without an offer also prove that none was
        // opened.
        EXPECT_EQ(popup ? popup->getProduct() : 0, c.purchase);
        EXPECT_EQ(bomb()->GetCountOfRevertBoost(), c.bombsAfter);
        EXPECT_EQ(fireball()->GetCountOfRevertBoost(), c.fireballsAfter);
    }
}

TEST_F(BoostManagerTest, ATakenBackLevelBoostReturnsAsOwned) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    boosts()->SetBoost(NAME_FIREBALL, TYPE_LEVEL, 1, false);
    boosts()->loadBoostOnCannon(NAME_FIREBALL, TYPE_LEVEL, false);
    // Loading has used up the one level fireball, so the count checked after the take-back can
    // only come from the return itself.
    ASSERT_EQ(fireball()->GetCountOfUnrevertBoost(), 0);
    // The bucket's activation takes a loaded boost back, this-level or not.
    boosts()->RevertBoostWhenBucketLoad();
    EXPECT_EQ(boosts()->GetCannonBoost(), NAME_NONE);
    EXPECT_EQ(fireball()->GetCountOfRevertBoost(), 1);
    // With the level count at 0 and the fireball back among the owned ones, the type turns from
    // level to owned.
    EXPECT_EQ(fireball()->GetType(), TYPE_OWNED);
}

TEST_F(BoostManagerTest, SevenPoppingShotsInARowEarnOneFireball) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    // Six hits are one short of the reward, so the miss that follows has a real count to wipe out.
    // The first argument tells a miss (true) from a popping shot (false).
    for (int i = 0; i < 6; ++i) boosts()->SetHitCount(false, false);
    boosts()->SetHitCount(true, false);  // a miss starts the count again
    EXPECT_EQ(boosts()->GetHitCount(), 0);
    for (int i = 0; i < 6; ++i) boosts()->SetHitCount(false, false);
    EXPECT_EQ(fireball()->GetCountOfUnrevertBoost(), 0);
    // Progress is a percentage of the seven shots: 6 / 7 * 100 = 600 / 7, about 85.7.
    EXPECT_FLOAT_EQ(boosts()->GetTimerProgress(NAME_FIREBALL), 600.f / 7.f);
    boosts()->SetHitCount(false, false);
    EXPECT_EQ(fireball()->GetCountOfUnrevertBoost(), 1);
    EXPECT_EQ(fireball()->GetType(), TYPE_LEVEL);

    // Nothing counts until the earned fireball is loaded.
    for (int i = 0; i < 7; ++i) boosts()->SetHitCount(false, false);
    EXPECT_EQ(fireball()->GetCountOfUnrevertBoost(), 1);
    boosts()->loadBoostOnCannon(NAME_FIREBALL, TYPE_LEVEL, false);
    boosts()->SetHitCount(false, false);
    // The count starts from zero after the loading: the seven hits made while the fireball waited
    // are not caught up.
    EXPECT_EQ(boosts()->GetHitCount(), 1);
}

TEST_F(BoostManagerTest, AComboOfTenEarnsOneBombPerLevel) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    // 9 lies just under the threshold and 10 on it. The second 10 returns false because this
    // level's bomb has already been given, and the count stays at 1.
    EXPECT_FALSE(boosts()->CheckBombCondition(9));
    EXPECT_TRUE(boosts()->CheckBombCondition(10));
    EXPECT_FALSE(boosts()->CheckBombCondition(10));
    EXPECT_EQ(bomb()->GetCountOfUnrevertBoost(), 1);
    EXPECT_FLOAT_EQ(boosts()->GetTimerProgress(NAME_BOMB), 100.f);
}

TEST_F(BoostManagerTest, AGrantForTheNextLevelShowsOnlyAfterTheLevelStarts) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    boosts()->buildGUI(NAME_BOMB, layer, 720.f, nullptr);
    // The last argument puts the grant off to the next level: the two bombs are held back, and
    // even a refresh leaves the count at 0 and the badge hidden.
    boosts()->SetBoost(NAME_BOMB, TYPE_LEVEL, 2, true);
    boosts()->RefreshBoosts();
    eng::Node* levelBadge = boosts()->getItem(NAME_BOMB)->getChildByTag(BoostHelper::kLevelBadgeTag);
    ASSERT_NE(levelBadge, nullptr);
    EXPECT_EQ(bomb()->GetCountOfUnrevertBoost(), 0);
    EXPECT_FALSE(levelBadge->isVisible());

    // The start of a level moves the waiting bombs into the level count (0 to 2) and updates the
    // badge by itself, with no further RefreshBoosts call.
    boosts()->ResetBoostsInNewLevel(false);
    EXPECT_EQ(bomb()->GetCountOfUnrevertBoost(), 2);
    EXPECT_TRUE(levelBadge->isVisible());
}

TEST_F(BoostManagerTest, TheFireballLanternShowsItsOwnedCountAtTheLowerLeft) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    boosts()->buildGUI(NAME_FIREBALL, layer, 720.f, nullptr);
    eng::MenuItemSprite* lantern = boosts()->getItem(NAME_FIREBALL);
    ASSERT_NE(lantern, nullptr);
    eng::Node* owned = lantern->getChildByTag(BoostHelper::kOwnedBadgeTag);
    ASSERT_NE(owned, nullptr);
    const eng::Size size = lantern->getContentSize();
    // A child's position is measured from the lantern's lower left corner, so less than half the
    // width and half the height means the lower left quarter.
    EXPECT_LT(owned->getPosition().x, size.width / 2.f);
    EXPECT_LT(owned->getPosition().y, size.height / 2.f);
    // With nothing owned the badge shows a plus in place of a number; from the first owned boost
    // the two change places.
    EXPECT_TRUE(owned->getChildByTag(BoostHelper::kOwnedPlusTag)->isVisible());
    EXPECT_FALSE(owned->getChildByTag(BoostHelper::kOwnedLabelTag)->isVisible());

    boosts()->SetBoost(NAME_FIREBALL, TYPE_OWNED, 2, false);
    boosts()->RefreshBoosts();
    // The badge found before the refresh is used again here: a refresh changes the badge's
    // children in place and does not build a new badge.
    auto* label = dynamic_cast<eng::Label*>(owned->getChildByTag(BoostHelper::kOwnedLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getString(), "2");
    EXPECT_FALSE(owned->getChildByTag(BoostHelper::kOwnedPlusTag)->isVisible());

    // A level fireball brings the level badge in, fading; the owned badge goes.
    boosts()->SetBoost(NAME_FIREBALL, TYPE_LEVEL, 1, false);
    boosts()->RefreshBoosts();
    eng::Node* level = lantern->getChildByTag(BoostHelper::kLevelBadgeTag);
    EXPECT_TRUE(level->isVisible());
    // The badge is already visible but still fully transparent right after the refresh; half a
    // second later the fade has reached 255.
    EXPECT_EQ(level->getOpacity(), 0);
    EXPECT_FALSE(owned->isVisible());
    settle(0.5f);
    EXPECT_EQ(level->getOpacity(), 255);
}

TEST_F(BoostManagerTest, TheTutorialArrowOfALeftLanternPointsUpRight) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    boosts()->buildGUI(NAME_FIREBALL, layer, 720.f, nullptr);
    // The lantern is placed before the arrow is switched on, because the arrow's direction depends
    // on the side the lantern stands on.
    boosts()->SetPositionOfLantern(NAME_FIREBALL, eng::Vec2(100.f, 200.f));
    BoostHelper* helper = boosts()->GetHelper(NAME_FIREBALL);
    helper->ActiveTutorialArrow();
    eng::Sprite* arrow = helper->getTutorialArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_FLOAT_EQ(arrow->getRotation(), -135.f);
    const eng::Vec2 before = arrow->getPosition();
    // 0.45 s into its movement the arrow must have gone up and to the right, the way it points.
    settle(0.45f);
    EXPECT_GT(arrow->getPosition().x, before.x);
    EXPECT_GT(arrow->getPosition().y, before.y);
}

// A bomb bought from its lantern goes onto the cannon.
TEST_F(BoostManagerTest, ABombBoughtFromItsLanternIsLoaded) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    // No bomb is owned at this point, so the tap opens the purchase instead of loading.
    boosts()->BoostClicked(layer, NAME_BOMB);
    settle(1.f);
    PurchaseBoostPopup* popup = layer->getPurchasePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isOpen());
    EXPECT_EQ(popup->getLayoutName(), "boost_shop.json");
    EXPECT_TRUE(popup->getChildByName("boost1_panel")->isVisible());
    EXPECT_FALSE(popup->getChildByName("boost2_panel")->isVisible());
    auto* price = dynamic_cast<eng::ui::TextBMFont*>(popup->getChildByName("boost_price_font"));
    ASSERT_NE(price, nullptr);
    // The table's 10 coins times the multiplier 1.0 set in start(); the same 10 must leave the
    // wallet below.
    EXPECT_EQ(price->getString(), "10");

    const int coins = Wallet::getInstance()->GetCoinsCount();
    popup->PurchaseButtonClicked(nullptr, eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(boosts()->GetCannonBoost(), NAME_BOMB);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), coins - 10);
    // The bought bomb goes straight to the cannon, so the owned count ends at 0 and not 1, while
    // the use in this level is counted.
    EXPECT_EQ(bomb()->GetCountOfRevertBoost(), 0);
    EXPECT_EQ(bomb()->GetNumberOfBoostUseInCurrentLevel(), 1);
}

}  // namespace
