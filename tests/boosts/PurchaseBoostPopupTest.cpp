/*
 * Drives the popup that sells boosts for coins, from opening to the content it hands over. A press
 * goes through the wallet, which takes the price and reports the new balance to its delegates; on
 * success the product is granted, the result callback is told and the popup closes. Products
 * bought on a level act on that level, its cannon or shared flags, while the map purchase raises a
 * stored amount. Further tests cover presses that must buy nothing, reopening with another
 * product, and the popup's lifetime next to its parent's.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "boosts/PurchaseBoostPopup.h"
#include "economy/ICoinsCountChanged.h"
#include "economy/Wallet.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/TextBMFont.h"
#include "host/substitute/SubstituteHost.h"
#include "level/ArcadeLevelLayer.h"
#include "level/support/LevelSceneFixture.h"
#include "online/FireBase.h"
#include "rules/ArcadeRezedosMode.h"

using puzzle::ArcadeLevelLayer;

namespace {

constexpr auto kEnded = eng::ui::Widget::TouchEventType::ENDED;

// Records "super_aim_amount" when the wallet reports the purchase's new balance: after the
// wallet's own content, before the popup grants anything.
class AmountAtPayment : public ICoinsCountChanged {
public:
    void OnCoinsCountChanged(Wallet*, const int&) override {
        amount = eng::UserDefault::getInstance()->getIntegerForKey("super_aim_amount", 2);
    }
    // Stays -1 until the wallet reports, so a missed report makes the later comparison ask for an
    // amount of -2.
    int amount = -1;
};

// A map-like parent that counts its destructions.
class CountedLayer : public eng::Layer {
public:
    // The new layer is autoreleased, so once it is added to a scene, the scene's reference is what
    // keeps it alive.
    static CountedLayer* create() {
        auto* layer = new CountedLayer();
        layer->autorelease();
        return layer;
    }
    ~CountedLayer() override { ++destroyed; }
    // Shared by all instances and kept between tests, so a test that counts must set it to zero
    // first.
    static inline int destroyed = 0;
};

class PurchaseBoostPopupTest : public LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        host().script("plinvaro/zirir/main/PlinvaroOriginal", "getPriceMultiplier", 1.0);
        // The first test buys five products in a row out of these 100 coins.
        Wallet::getInstance()->SetCoinsCount(100);
    }
    void TearDown() override {
        // A popup holds its parent weakly: the weak-reference pass lets both go once the scene has.
        runScene();
        step(2);
        // Destroyed after the popups have gone, since a living popup follows the wallet's balance.
        Wallet::destroyInstance();
        LevelSceneFixture::TearDown();
    }
    ArcadeLevelLayer* level(int moves = 3) {
        ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 4, 1}, {0, 5, 2}}, moves));
        settle();
        return layer;
    }
    // Opens a popup of `product` on `parent` and lets its entry animation end.
    PurchaseBoostPopup* open(eng::Node* parent, int product, PurchaseBoostPopup::ResultCallback result) {
        PurchaseBoostPopup* popup = PurchaseBoostPopup::Create(
            parent, POPUP_HORIZONTAL, product, [] {}, std::move(result), "level", 0, nullptr);
        if (popup) {
            popup->Open();
            settle(1.f);
        }
        return popup;
    }
    // Equals one panel's name only when exactly that panel is visible: none gives an empty string
    // and two give a longer one.
    static std::string visiblePanels(PurchaseBoostPopup* popup) {
        std::string panels;
        for (int i = 1; i <= 7; ++i) {
            const std::string name = "boost" + std::to_string(i) + "_panel";
            if (popup->getChildByName(name)->isVisible())
                panels += name;
        }
        return panels;
    }
};

TEST_F(PurchaseBoostPopupTest, EachLevelProductGrantsItsOwnThing) {
    struct Case {
        int product;
        const char* panel;
    };
    for (const Case& c :
         {Case{EXTRA_SHOTS, "boost7_panel"}, Case{COTTON, "boost1_panel"}, Case{FIREBALL, "boost2_panel"},
          Case{SUPER_AIM, "boost6_panel"}, Case{SUPER_SWAP, "boost5_panel"}}) {
        SCOPED_TRACE(c.product);
        // State left by the previous product, on the cannon or in the two flags, could satisfy the
        // next product's checks without a grant, so it is cleared for each case.
        BoostManager::destroyInstance();
        puzzle::SharedMembers::getInstance()->SetIsSuperAimActive(false);
        puzzle::SharedMembers::getInstance()->superSwapActive = false;
        ArcadeLevelLayer* layer = level(3);
        ASSERT_NE(layer, nullptr);
        AmountAtPayment payment;
        Wallet::getInstance()->AddDelegate(&payment);
        int reported = 0;
        PurchaseBoostPopup* popup = open(layer, c.product, [&reported](int product) { reported = product; });
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(visiblePanels(popup), c.panel);
        // The balance carries over from product to product, so the charge is checked as a
        // difference and not as a fixed number.
        const int coins = Wallet::getInstance()->GetCoinsCount();

        popup->PurchaseButtonClicked(nullptr, kEnded);
        // The wallet was given the address of a local object, so it has to be removed before that
        // object goes out of scope.
        Wallet::getInstance()->RemoveDelegate(&payment);
        EXPECT_EQ(reported, c.product);
        EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(),
                  coins - Wallet::getInstance()->GetProductPrice(c.product));
        EXPECT_TRUE(popup->isClosing() || !popup->isOpen());
        BoostManager* boosts = BoostManager::getInstance();
        puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
        switch (c.product) {
            case EXTRA_SHOTS:
                // 3 moves at the start plus the ten shots bought.
                EXPECT_EQ(layer->ArcadeMode()->GetCurrentMoves(), 13);
                EXPECT_TRUE(puzzle::FireBase::getInstance()->get_level_completed_struct()->tenShotBought);
                break;
            case COTTON:
            case FIREBALL:
                // COTTON is the product that puts the bomb on the cannon.
                EXPECT_EQ(boosts->GetCannonBoost(), c.product == COTTON ? NAME_BOMB : NAME_FIREBALL);
                EXPECT_EQ(boosts->GetCannonBoostType(), TYPE_OWNED);
                break;
            case SUPER_AIM:
                // Switched on; it takes back the one the wallet's purchase added.
                EXPECT_TRUE(members->GetIsSuperAimActive());
                // If 3 was stored when the payment was reported, 2 must be left: the bought one is
                // used at once and the amount held before is unchanged.
                EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("super_aim_amount", 2),
                          payment.amount - 1);
                break;
            case SUPER_SWAP:
                EXPECT_TRUE(members->superSwapActive);
                break;
        }
    }
}

TEST_F(PurchaseBoostPopupTest, ABombBoughtWhileTheFireballIsLoadedTakesItsPlace) {
    ArcadeLevelLayer* layer = level();
    ASSERT_NE(layer, nullptr);
    BoostManager* boosts = BoostManager::getInstance();
    boosts->SetBoost(NAME_FIREBALL, TYPE_OWNED, 1, false);
    // Loaded before the popup opens, so the purchase has to displace it. The fireball must end
    // with one owned, the count set before loading, while the bought bomb sits on the cannon and
    // leaves none in stock.
    boosts->loadBoostOnCannon(NAME_FIREBALL, TYPE_OWNED, false);
    PurchaseBoostPopup* popup = open(layer, COTTON, [](int) {});
    ASSERT_NE(popup, nullptr);
    popup->PurchaseButtonClicked(nullptr, kEnded);
    EXPECT_EQ(boosts->GetCannonBoost(), NAME_BOMB);
    EXPECT_EQ(boosts->GetBoost(NAME_FIREBALL)->GetCountOfRevertBoost(), 1);
    EXPECT_EQ(boosts->GetBoost(NAME_BOMB)->GetCountOfRevertBoost(), 0);
}

TEST_F(PurchaseBoostPopupTest, AMapPurchaseAddsToTheStoredAmountAndTheNextOpeningFollowsTheProduct) {
    eng::Scene* scene = runScene();
    eng::Layer* map = eng::Layer::create();
    scene->addChild(map);
    // From 2 the purchase gives 3: on the map the bought one stays in the stored amount, unlike on
    // a level, although super aim is switched on here too.
    eng::UserDefault::getInstance()->setIntegerForKey("super_aim_amount", 2);
    PurchaseBoostPopup* popup = open(map, SUPER_AIM_MAP, [](int) {});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(visiblePanels(popup), "boost6_panel");
    popup->PurchaseButtonClicked(nullptr, kEnded);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("super_aim_amount", 2), 3);
    EXPECT_TRUE(puzzle::SharedMembers::getInstance()->GetIsSuperAimActive());

    settle(1.f);
    // Set while the popup is closed; the next opening shows the new product's panel and price.
    popup->setProduct(SUPER_SWAP_MAP);
    popup->Open();
    settle(1.f);
    EXPECT_EQ(visiblePanels(popup), "boost5_panel");
    auto* price = dynamic_cast<eng::ui::TextBMFont*>(popup->getChildByName("boost_price_font"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getString(), std::to_string(Wallet::getInstance()->GetProductPrice(SUPER_SWAP_MAP)));
}

TEST_F(PurchaseBoostPopupTest, APressWhileOpeningStartsNoPurchase) {
    ArcadeLevelLayer* layer = level();
    ASSERT_NE(layer, nullptr);
    // Created directly and not through open(), which would let the entry animation finish. A
    // single step leaves the animation running when the press comes.
    PurchaseBoostPopup* popup = PurchaseBoostPopup::Create(
        layer, POPUP_HORIZONTAL, COTTON, [] {}, [](int) {}, "level", 0, nullptr);
    ASSERT_NE(popup, nullptr);
    popup->Open();
    step();
    const int coins = Wallet::getInstance()->GetCoinsCount();
    popup->PurchaseButtonClicked(nullptr, kEnded);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), coins);
    EXPECT_EQ(BoostManager::getInstance()->GetCannonBoost(), NAME_NONE);
}

TEST_F(PurchaseBoostPopupTest, TooFewCoinsKeepThePopupOpenAndAnEmptyResultCallbackIsSkipped) {
    ArcadeLevelLayer* layer = level();
    ASSERT_NE(layer, nullptr);
    PurchaseBoostPopup* popup = open(layer, COTTON, nullptr);
    ASSERT_NE(popup, nullptr);
    // One coin does not cover the price, so the popup stays open with nothing loaded, and the same
    // popup can still complete the purchase once there are coins. The null result callback must be
    // skipped on that success.
    Wallet::getInstance()->SetCoinsCount(1);
    popup->PurchaseButtonClicked(nullptr, kEnded);
    EXPECT_TRUE(popup->isOpen());
    EXPECT_FALSE(popup->isClosing());
    EXPECT_EQ(BoostManager::getInstance()->GetCannonBoost(), NAME_NONE);

    Wallet::getInstance()->SetCoinsCount(100);
    popup->PurchaseButtonClicked(nullptr, kEnded);
    EXPECT_EQ(BoostManager::getInstance()->GetCannonBoost(), NAME_BOMB);
}

// The popup is its parent's child: it must not keep the parent alive.
TEST_F(PurchaseBoostPopupTest, ThePopupDoesNotKeepItsParentAlive) {
    CountedLayer::destroyed = 0;
    eng::Scene* scene = runScene();
    CountedLayer* parent = CountedLayer::create();
    scene->addChild(parent);
    // The parent is a plain layer and not a level, so a map product is used.
    PurchaseBoostPopup* popup = open(parent, SUPER_AIM_MAP, [](int) {});
    ASSERT_NE(popup, nullptr);
    // The coins bar's label follows the balance while the popup lives.
    eng::Node* bar = eng::Node::create();
    auto* label = eng::ui::TextBMFont::create("0", "title_font-export.fnt");
    bar->addChild(label, 0, PurchaseBoostPopup::kCoinsLabelTag);
    // The bar is added after the popup opened, so it has to be found by its tags when the balance
    // changes.
    parent->addChild(bar, 0, PurchaseBoostPopup::kCoinsBarTag);
    Wallet::getInstance()->SetCoinsCount(77);
    EXPECT_EQ(label->getString(), "77");

    // Drops the scene's reference. The parent can then go only if the popup holds no owning
    // reference to it.
    parent->removeFromParent();
    // Gives the weak-reference pass time to run. The balance change at the end would reach a
    // destroyed popup if it were still registered with the wallet.
    settle(0.5f);
    EXPECT_EQ(CountedLayer::destroyed, 1);
    // The popup went with its parent and left the wallet.
    Wallet::getInstance()->SetCoinsCount(78);
}

}  // namespace
