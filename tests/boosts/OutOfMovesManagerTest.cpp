/*
 * Exercises the offer shown when a level runs out of moves. OutOfMovesManager holds a step that
 * climbs with increaseOOMType; the step picks a package, which fills the popup, goes to the level
 * through provideContent and sets the price the wallet charges. The singletons keep their state
 * between cases, so loops that need a fresh step destroy them first.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "boosts/OutOfMovesManager.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/RoiOrOrg.h"
#include "economy/VideoAds.h"
#include "economy/Wallet.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "host/substitute/SubstituteHost.h"
#include "level/ArcadeLevelLayer.h"
#include "level/support/LevelSceneFixture.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "rules/ArcadeRezedosMode.h"

namespace {

constexpr const char* kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";

class OutOfMovesManagerTest : public LevelSceneFixture {
protected:
    // The video and network flags live outside the fixture, so they are switched off here;
    // otherwise a later test could find them still set.
    void TearDown() override {
        VideoAds::getInstance()->SetVideoAvailable(false);
        ZintrelClient::SetHasInternetConnection(false);
        LevelSceneFixture::TearDown();
    }
    static OutOfMovesManager* offer() { return OutOfMovesManager::getInstance(); }
    // Builds the popup on a fresh layer of the running scene and adds it there, so that the scene
    // owns it. Returns null when the popup cannot be made, which callers check before filling it.
    BasePopUp* popup(const std::string& layout = "out_of_bubbles_consecutive.json") {
        eng::Scene* scene = runScene();
        eng::Layer* parent = eng::Layer::create();
        scene->addChild(parent);
        BasePopUp* made =
            BasePopUp::CreateHorizontal(parent, layout, "x_btn", nullptr, nullptr, false, false);
        if (made)
            parent->addChild(made);
        return made;
    }
    // A missing node and a node that shows no text give the same marker string, so an expectation
    // fails with a readable value. The casts accept the null of a missing node, since dynamic_cast
    // of a null pointer is null.
    static std::string text(BasePopUp* popup, const char* name) {
        eng::Node* node = popup->getChildByName(name);
        if (auto* font = dynamic_cast<eng::ui::TextBMFont*>(node))
            return font->getString();
        if (auto* plain = dynamic_cast<eng::ui::Text*>(node))
            return plain->getString();
        return "<none>";
    }
    // Joins the names of the visible panels, so two shown at once give a string that equals no
    // single name.
    static std::string shownPanel(BasePopUp* popup) {
        std::string shown;
        for (const char* name : {"moves_panel", "moves_boost_panel", "moves_two_boost_panel"})
            if (popup->getChildByName(name)->isVisible())
                shown += name;
        return shown;
    }
};

TEST_F(OutOfMovesManagerTest, EachStepHasItsPackage) {
    struct Case {
        int step;
        const char* price;
        int fireballs, bombs, panel;
        const char* title;
    };
    // Steps 1 to 6 have a titled package, with step 6 repeating step 5's. Numbers outside that
    // range, here 0 and 7, fall back to five shots for 10, with no title and the text in line1
    // instead.
    for (const Case& c :
         {Case{1, "15", 0, 0, 1, "   5 EXTRA SHOTS"}, Case{2, "19", 1, 0, 2, "5 SHOTS & FIREBALL"},
          Case{3, "25", 1, 1, 3, "5 EXTRA SHOTS +\nFIREBALL + BOMB"},
          Case{4, "39", 2, 1, 3, "5 EXTRA SHOTS +\nFIREBALLS + BOMB"},
          Case{5, "49", 2, 2, 3, "5 EXTRA SHOTS +\nFIREBALLS + BOMBS"},
          Case{6, "49", 2, 2, 3, "5 EXTRA SHOTS +\nFIREBALLS + BOMBS"}, Case{0, "10", 0, 0, 1, ""},
          Case{7, "10", 0, 0, 1, ""}}) {
        SCOPED_TRACE(c.step);
        const OutOfMovesPackage package = OutOfMovesManager::PackageFor(c.step);
        EXPECT_EQ(package.price, c.price);
        EXPECT_EQ(package.shots, 5);
        EXPECT_EQ(package.fireballs, c.fireballs);
        EXPECT_EQ(package.bombs, c.bombs);
        EXPECT_EQ(package.panelKind, c.panel);
        EXPECT_EQ(package.title, c.title);
        EXPECT_EQ(package.line1, c.step >= 1 && c.step <= 6 ? "" : "Add 5 extra shots");
    }
}

TEST_F(OutOfMovesManagerTest, TheStepClimbsToSixAndIsCappedAtThreeForSomeSegments) {
    struct Case {
        UserStateType segment;
        int step;  // after five accepted offers and a fill
    };
    for (const Case& c :
         {Case{NO_STATE, 3}, Case{ORG_LT, 3}, Case{CPI, 3}, Case{ORG_HT, 6}, Case{ROI, 6}, Case{HYB, 6}}) {
        SCOPED_TRACE(c.segment);
        OutOfMovesManager::destroyInstance();
        RoiOrOrg::destroyInstance();
        RoiOrOrg::getInstance()->ChangeUserType(c.segment);
        // The first five calls raise the step from 1 to 6 and the sixth leaves it there.
        for (int i = 0; i < 6; ++i) offer()->increaseOOMType();
        EXPECT_EQ(offer()->getOOMType(), 6);
        BasePopUp* shown = popup();
        ASSERT_NE(shown, nullptr);
        // The cap is applied by the fill and not by the climb: the step is still 6 before this
        // call and drops to 3 for the first three segments. Steps 3 and 6 share panel kind 3, so
        // the price, 25 or 49, is what tells them apart here.
        offer()->InitCorrectOutOfMovesPopup(shown);
        EXPECT_EQ(offer()->getOOMType(), c.step);
        EXPECT_EQ(text(shown, "boost_price_font"), c.step == 3 ? "25" : "49");
        EXPECT_EQ(shownPanel(shown), "moves_two_boost_panel");
    }
}

TEST_F(OutOfMovesManagerTest, AFreshOfferShowsStepOneAndTheThirdStepsTitleIsSmaller) {
    // This segment is not capped, so the loop below can reach step 4.
    RoiOrOrg::getInstance()->ChangeUserType(ROI);
    BasePopUp* shown = popup();
    ASSERT_NE(shown, nullptr);
    eng::Node* title = shown->getChildByName("out_of_txt");
    ASSERT_NE(title, nullptr);
    // Read before the first fill, since filling can change the scale.
    const float scale = title->getScaleX();
    offer()->InitCorrectOutOfMovesPopup(shown);
    EXPECT_EQ(text(shown, "out_of_txt"), "\nWatch an ad to get\n   5 EXTRA SHOTS");
    EXPECT_EQ(text(shown, "boost_price_font"), "15");
    EXPECT_EQ(shownPanel(shown), "moves_panel");
    // Step 4 must bring back the full scale after step 3 shrank it to 0.8 on the same popup, so
    // the fill has to work from the original scale and not from the current one.
    for (int step : {2, 3, 4}) {
        offer()->increaseOOMType();
        offer()->InitCorrectOutOfMovesPopup(shown);
        SCOPED_TRACE(step);
        EXPECT_FLOAT_EQ(title->getScaleX(), step == 3 ? scale * 0.8f : scale);
    }
}

TEST_F(OutOfMovesManagerTest, ALayoutWithoutTheTitleIsFilledWithoutIt) {
    BasePopUp* shown = popup("error_popup.json");
    ASSERT_NE(shown, nullptr);
    offer()->InitCorrectOutOfMovesPopup(shown);
    // 15 is step one's price: the package is chosen even though there is no title label to write
    // to.
    EXPECT_EQ(offer()->getOOMPackage().price, "15");
}

TEST_F(OutOfMovesManagerTest, TheVideoVariantNeedsAllFiveConditions) {
    struct Case {
        const char* what;
        int step;
        UserStateType segment;
        bool remote, video, network, active;
    };
    // The first row meets all the conditions at step 2; step 3 is already too high. Each later row
    // breaks exactly one of them: the step, the segment, the switch, the video or the network.
    for (const Case& c :
         {Case{"all hold", 2, CPI, true, true, true, true}, Case{"step 3", 3, CPI, true, true, true, false},
          Case{"a paying segment", 1, ROI, true, true, true, false},
          Case{"the switch off", 1, NO_STATE, false, true, true, false},
          Case{"no video", 1, ORG_LT, true, false, true, false},
          Case{"no network", 1, CPI, true, true, false, false}}) {
        SCOPED_TRACE(c.what);
        OutOfMovesManager::destroyInstance();
        RoiOrOrg::destroyInstance();
        MonetizingRemoteConfig::destroyInstance();
        RoiOrOrg::getInstance()->ChangeUserType(c.segment);
        host().script(kRemote, "isConsecutiveOOMActive", true);
        host().script(kRemote, "isConsecutiveOOMForCpiActive", c.remote);
        VideoAds::getInstance()->SetVideoAvailable(c.video);
        ZintrelClient::SetHasInternetConnection(c.network);
        // A new manager starts at step 1, so reaching step 3 takes two calls.
        for (int i = 1; i < c.step; ++i) offer()->increaseOOMType();
        EXPECT_EQ(offer()->ChangePopupForCpiOrVidIsActive(), c.active);
        BasePopUp* shown = popup();
        ASSERT_NE(shown, nullptr);
        offer()->InitCorrectOutOfMovesPopup(shown);
        EXPECT_EQ(shown->getChildByName("ads_popup")->isVisible(), !c.active);
        EXPECT_EQ(shown->getChildByName("recall_price")->isVisible(), !c.active);
    }
}

TEST_F(OutOfMovesManagerTest, ThePackageGoesToTheLevelOnlyInTheNormalMap) {
    // The level starts with 3 moves, and step 4's package brings 5 shots, 2 fireballs and 1 bomb,
    // so 3 + 5 = 8 moves are expected after delivery.
    puzzle::ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 4, 1}, {0, 5, 2}}, 3));
    ASSERT_NE(layer, nullptr);
    settle();
    BoostManager* boosts = BoostManager::getInstance();
    offer()->initOOMPackageDetails(4);
    offer()->provideContent(layer);
    EXPECT_EQ(layer->ArcadeMode()->GetCurrentMoves(), 8);
    EXPECT_EQ(boosts->GetBoost(NAME_FIREBALL)->GetCountOfUnrevertBoost(), 2);
    EXPECT_EQ(boosts->GetBoost(NAME_BOMB)->GetCountOfUnrevertBoost(), 1);

    // An event level: nothing is delivered and the step stays.
    puzzle::SharedMembers::getInstance()->gameMode = 2;
    // While gameMode is 2 a second delivery must not raise the moves from 8 to 13, and the climb
    // must leave the step where it is read here.
    const int step = offer()->getOOMType();
    offer()->provideContent(layer);
    offer()->increaseOOMType();
    EXPECT_EQ(layer->ArcadeMode()->GetCurrentMoves(), 8);
    EXPECT_EQ(offer()->getOOMType(), step);
    puzzle::SharedMembers::getInstance()->gameMode = 0;
}

// The wallet prices the out-of-moves product from the offer's current package.
TEST_F(OutOfMovesManagerTest, TheOfferIsBoughtAtItsPackagesPrice) {
    Wallet::getInstance()->SetCoinsCount(100);
    offer()->initOOMPackageDetails(4);
    // Starts at a value other than the expected one, so a callback that does not run fails the
    // check.
    ECoinsPurchaseStatus status = COINS_PURCHASE_NO_CONNECTION;
    Wallet::getInstance()->BuyProduct(14, [&status](ECoinsPurchaseStatus s) { status = s; });
    EXPECT_EQ(status, COINS_PURCHASE_BOUGHT);
    // 100 coins less step 4's price of 39.
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 61);
    Wallet::destroyInstance();
}

}  // namespace
