/*
 * Drives the level scene through its rewards and the flows around them: out-of-moves videos, the
 * present, boost purchase results, the start event, the analytics record and the paywall after a
 * win. A test starts a level, calls the handler a button or the store would reach, lets frames
 * pass with settle, then reads the popups, the moves and the calls recorded by the substitute
 * host. Videos finish only when a test calls OnVideoFinished. Much of the state sits in singletons
 * and static members that outlive the scene, so the fixture resets them between tests and the
 * looping tests do so between cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/JsonConverter.h"
#include "app/JsonNumber.h"
#include "app/SharedMethods.h"
#include "app/WelcomeScreen.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "boosts/BucketManager.h"
#include "boosts/OutOfMovesManager.h"
#include "boosts/PurchaseBoostPopup.h"
#include "economy/Monetizing.h"
#include "economy/VideoAds.h"
#include "economy/Wallet.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/Widget.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "engine/values/Dictionary.h"
#include "host/substitute/SubstituteHost.h"
#include "level/ArcadeLevelLayer.h"
#include "level/support/LevelSceneFixture.h"
#include "map/LevelsMapLayer.h"
#include "online/FireBase.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/ErrorPopup.h"
#include "rules/ArcadeRezedosMode.h"

using puzzle::ArcadeLevelLayer;
using puzzle::FireBase;
using puzzle::level_completed_struct;
using TouchType = ArcadeLevelLayer::TouchType;

namespace {

const char* const kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";
const char* const kVideos = "com/quorvix/monetization/ads/VideoAds";

// The level scene online, with a video ready and no consent question: the rewards of its videos,
// the present and the purchase results.
class ArcadeLevelLayerRewardsTest : public LevelSceneFixture {
protected:
    // Also called by hand at the end of a case in the looping tests, so it has to work again right
    // after TearDown in the same test.
    void SetUp() override {
        LevelSceneFixture::SetUp();
        ZintrelClient::SetHasInternetConnection(true);
        eng::UserDefault::getInstance()->setBoolForKey("isTargetedAds", true);
        VideoAds::getInstance()->SetVideoAvailable(true);
    }
    // The connection flag is static and would leak into the next test, so it is put back here. The
    // singletons are destroyed only after the base fixture has taken its part down; the next use
    // then builds them anew.
    void TearDown() override {
        ZintrelClient::SetHasInternetConnection(false);
        LevelSceneFixture::TearDown();
        VideoAds::destroyInstance();
        Monetizing::destroyInstance();
        Wallet::destroyInstance();
    }
    // A settled level of one bubble pair and ten moves.
    ArcadeLevelLayer* start() {
        ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 4, 1}, {0, 5, 1}}, 10));
        // A level that failed to start is passed on as null without running frames, and callers
        // assert on it.
        if (layer)
            settle();
        return layer;
    }
    // The level runs out of moves: the out-of-moves popup shows.
    BasePopUp* runOutOfMoves(ArcadeLevelLayer* layer) {
        // OnGameEnd is called directly and no shot is played, so the ten starting moves have to be
        // taken away by hand. The rewards are then counted from zero.
        layer->ArcadeMode()->SetCurrentMoves(0);
        layer->OnGameEnd(false, puzzle::END_REASON_NO_MOVES);
        settle(1.f);
        return layer->getOutOfMovesPopup();
    }
    // The host keeps its calls in order until they are cleared, so a test clears them just before
    // the press it wants to examine. The first argument of Show is the zone.
    std::vector<std::string> zonesShown() {
        std::vector<std::string> zones;
        for (const host::HostCall& call : host().callsTo(kVideos, "Show"))
            zones.push_back(std::get<std::string>(call.arguments.at(0)));
        return zones;
    }
    static int fireballsThisLevel() {
        return BoostManager::getInstance()->GetBoost(NAME_FIREBALL)->GetCountOfUnrevertBoost();
    }
    // Null while no present is on the layer; the tests use that to tell whether one is offered.
    static eng::Node* present(ArcadeLevelLayer* layer) {
        return layer->getChildByTag(SharedMethods::GenerateTagByName("present_menu"));
    }
};

TEST_F(ArcadeLevelLayerRewardsTest, AnOutOfMovesVideoPaysItsZonesRewardAndPlayGoesOn) {
    const struct {
        const char* widget;  // the name whose tag the pressed video button carries
        bool consecutive;    // the escalating offer's remote switch
        bool skipped;
        const char* zone;
        int moves;
        int fireballs;
        int offerStep;  // the offer's step afterwards
        bool bucketClickable;
    } cases[] = {
        {"video", false, false, "out_of_moves", 3, 0, 1, true},
        {"video_instead_buy_on_oom", false, false, "out_of_moves_v2", 5, 1, 1, false},
        // The escalating offer pays its first package (5 shots) and steps on.
        {"video_instead_buy_on_oom", true, false, "out_of_moves_v2", 5, 0, 2, false},
        {"video", false, true, "out_of_moves", 0, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.widget) + (c.consecutive ? " consecutive" : "") +
                     (c.skipped ? " skipped" : ""));
        // Scripted before the level starts, so the answer is in place whenever the offer reads it.
        host().script(kRemote, "isConsecutiveOOMActive", c.consecutive);
        ArcadeLevelLayer* layer = start();
        ASSERT_NE(layer, nullptr);
        BasePopUp* popup = runOutOfMoves(layer);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->isOpen());
        eng::ui::Widget* button = popup->getChildByName("watch_ads_ico");
        ASSERT_NE(button, nullptr);
        // The tests reuse one button and change its tag, because the tag decides the zone and the
        // reward: the name video leads to out_of_moves and 3 moves, the other name to
        // out_of_moves_v2 and 5.
        button->setTag(SharedMethods::GenerateTagByName(c.widget));
        host().clearCalls();
        layer->ShowVideoClicked(button, TouchType::ENDED);
        EXPECT_EQ(zonesShown(), std::vector<std::string>{c.zone});
        // Ends the video as the ad platform would. With true it counts as skipped: no moves are
        // paid, the popup stays open and the video is not counted.
        VideoAds::getInstance()->OnVideoFinished(c.skipped);
        settle(1.f);
        EXPECT_EQ(layer->ArcadeMode()->GetCurrentMoves(), c.moves);
        EXPECT_EQ(fireballsThisLevel(), c.fireballs);
        EXPECT_EQ(OutOfMovesManager::getInstance()->getOOMType(), c.offerStep);
        EXPECT_EQ(BucketManager::getInstance()->GetBucketClickable(), c.bucketClickable);
        // A paid video counts towards the level's three and lets play go on.
        EXPECT_EQ(layer->getOutOfMovesVideos(), c.skipped ? 0 : 1);
        EXPECT_EQ(popup->isOpen(), c.skipped);
        // A paid video has to undo the whole game end: the handled flag, the ended state and the
        // pause. If one of them stayed set, the level would have moves again but could not go on
        // normally.
        if (!c.skipped) {
            EXPECT_FALSE(puzzle::SharedMembers::getInstance()->gameEndHandled);
            EXPECT_FALSE(layer->ArcadeMode()->GetIsGameEnded());
            EXPECT_FALSE(layer->IsPaused());
        }
        // Moves, boosts and the step of the offer live on in singletons, so each case gets a fresh
        // fixture. The closing SetUp pairs with the TearDown that the test framework runs after
        // the test body.
        TearDown();
        SetUp();
    }
}

TEST_F(ArcadeLevelLayerRewardsTest, AVideoAskedForOfflineShowsItsErrorAndThenFailsTheLevel) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    BasePopUp* offer = runOutOfMoves(layer);
    ASSERT_NE(offer, nullptr);
    // The connection drops only after the offer has opened, so the press meets an offer that is
    // already on screen.
    ZintrelClient::SetHasInternetConnection(false);
    layer->showOOMvideoClickedWhenNoConnection(nullptr, TouchType::ENDED);
    settle(1.f);
    EXPECT_FALSE(offer->isOpen());
    ErrorPopup* error = nullptr;
    // The error popup is looked up by its type among the direct children of the layer, and a
    // closed one does not count. Pressing its OK button is what carries the level on to its
    // failure.
    for (eng::Node* child : layer->getChildren())
        if (auto* shown = dynamic_cast<ErrorPopup*>(child); shown && shown->isOpen())
            error = shown;
    ASSERT_NE(error, nullptr) << "the error popup never showed, and nothing would fail the level";
    error->okButtonClicked(nullptr, TouchType::ENDED);
    // The failed banner, then the end popup of a lost level.
    settle(4.f);
    ASSERT_NE(layer->getEndPopup(), nullptr);
    EXPECT_TRUE(layer->getEndPopup()->isOpen());
    EXPECT_FALSE(layer->getWon());
}

TEST_F(ArcadeLevelLayerRewardsTest, ThePresentIsOfferedOnceALevelAndPaysThreeMoves) {
    // Sets the mark for the present to five moves: with ten left a turn end offers nothing, with
    // five it does.
    host().script(kRemote, "getStartPresentMove", 5);
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    layer->TurnEnded(nullptr);
    EXPECT_EQ(present(layer), nullptr) << "ten moves left: too early";
    layer->ArcadeMode()->SetCurrentMoves(5);
    layer->TurnEnded(nullptr);
    eng::Node* menu = present(layer);
    ASSERT_NE(menu, nullptr);
    // The five-moves mark also brings the extra-moves button.
    ASSERT_NE(layer->getExtraShotsButton(), nullptr);
    EXPECT_TRUE(layer->getExtraShotsButton()->isVisible());

    // The item carries the same tag as the menu that holds it, so the tag of the menu also finds
    // its child.
    auto* item = dynamic_cast<eng::MenuItemSprite*>(menu->getChildByTag(menu->getTag()));
    ASSERT_NE(item, nullptr);
    Monetizing::getInstance()->openPresentPopup(item);
    settle(1.f);
    auto* popup =
        dynamic_cast<BasePopUp*>(layer->getChildByTag(SharedMethods::GenerateTagByName("presentPopup")));
    ASSERT_NE(popup, nullptr);
    eng::ui::Widget* watch = popup->getChildByName("videoPresentButton");
    ASSERT_NE(watch, nullptr);
    host().clearCalls();
    Monetizing::getInstance()->ShowVideoClicked(watch, TouchType::ENDED);
    EXPECT_EQ(zonesShown(), std::vector<std::string>{"present_box_vid"});
    VideoAds::getInstance()->OnVideoFinished(false);
    settle(1.f);
    // Five moves left plus the three paid make eight.
    EXPECT_EQ(layer->ArcadeMode()->GetCurrentMoves(), 8);
    EXPECT_EQ(present(layer), nullptr);
    EXPECT_TRUE(Monetizing::getInstance()->getPresentGiven());

    // Paid once: fewer moves still offer nothing more in this level; a restart offers it again.
    layer->ArcadeMode()->SetCurrentMoves(2);
    // Two moves are well under the mark of five, so it is the given flag alone that keeps the
    // present away here.
    layer->TurnEnded(nullptr);
    EXPECT_EQ(present(layer), nullptr);
    layer->newGameButtonClicked(nullptr, 0);
    settle();
    // The restart clears the flag, and with four moves left, again under the mark, the next turn
    // end brings the present back.
    EXPECT_FALSE(Monetizing::getInstance()->getPresentGiven());
    layer->ArcadeMode()->SetCurrentMoves(4);
    layer->TurnEnded(nullptr);
    EXPECT_NE(present(layer), nullptr);
}

TEST_F(ArcadeLevelLayerRewardsTest, APurchaseResultClosesTheBoostPurchasePopupOrReportsTheFailure) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    layer->OpenPurchase(BoostManager::kBombProduct);
    settle(1.f);
    PurchaseBoostPopup* purchase = layer->getPurchasePopup();
    ASSERT_NE(purchase, nullptr);
    ASSERT_TRUE(purchase->isOpen());
    // Counts afresh at each call and only popups that are open, as a closed one may still be a
    // child of the layer.
    auto errorPopups = [layer] {
        int count = 0;
        for (eng::Node* child : layer->getChildren())
            if (auto* error = dynamic_cast<ErrorPopup*>(child))
                count += error->isOpen() ? 1 : 0;
        return count;
    };
    // The store's own products are the store's to answer.
    layer->TransactionStatusChanged(50, TRANSACTION_FAILED);
    settle(1.f);
    EXPECT_EQ(errorPopups(), 0);
    // The same failure for a boost product does concern the layer: it opens one error popup and
    // leaves the purchase popup open. Only the successful purchase further down closes that one.
    layer->TransactionStatusChanged(BoostManager::kBombProduct, TRANSACTION_FAILED);
    settle(1.f);
    EXPECT_EQ(errorPopups(), 1);
    EXPECT_TRUE(purchase->isOpen());
    // The purchase popup's result closes it.
    layer->BuyBoost(BoostManager::kBombProduct);
    settle(1.f);
    EXPECT_FALSE(purchase->isOpen());
}

TEST_F(ArcadeLevelLayerRewardsTest, TheLevelStartIsSentAtSetUpAndAtEveryRestart) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    layer->newGameButtonClicked(nullptr, 0);
    settle();
    std::vector<int> ids;
    for (const host::HostCall& call :
         host().callsTo("plinvaro/zirir/analytics/FireBaseAnalytics", "firebaseEvent")) {
        // Other events pass through the same bridge call. The first argument names the event and
        // the second holds its parameters as JSON text, which has to be parsed to get at the
        // screen id.
        if (std::get<std::string>(call.arguments.at(0)) != "Level_Started")
            continue;
        eng::Dictionary* parameters =
            JsonConverter::dictionaryFrom(std::get<std::string>(call.arguments.at(1)));
        ASSERT_NE(parameters, nullptr);
        auto* id = dynamic_cast<JsonNumber*>(parameters->objectForKey("unique_screen_id"));
        ASSERT_NE(id, nullptr);
        ids.push_back(static_cast<int>(id->doubleValue()));
    }
    // The first start of all sends 1: the count grows before each event.
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
}

TEST_F(ArcadeLevelLayerRewardsTest, SetUpStartsTheLevelsAnalyticsRecordAtZero) {
    // What the level played before left in the record.
    level_completed_struct* record = FireBase::getInstance()->get_level_completed_struct();
    // Values other than zero and false, so the checks below can tell a record that was reset from
    // one that was never touched.
    record->coinsSpent = 40;
    record->bombsUsed = 2;
    record->tenShotBought = true;
    ASSERT_NE(start(), nullptr);
    // Asked for again after the start, so the test holds whether set-up clears the record in place
    // or puts a new one there.
    record = FireBase::getInstance()->get_level_completed_struct();
    EXPECT_EQ(record->coinsSpent, 0);
    EXPECT_EQ(record->bombsUsed, 0);
    EXPECT_FALSE(record->tenShotBought);
}

TEST_F(ArcadeLevelLayerRewardsTest, NextAfterAFirstWinOfLevelFourMeetsTheMapsVideoPaywall) {
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "paywall video watched before" : "paywall never seen");
        // Five levels of one pair; level 4 is played for the first time.
        std::string set = oneLevel({{0, 4, 1}, {0, 5, 1}}, 10);
        const size_t first = set.find("{\"goal_type\"");
        // The last closing pair ends the list of levels, while the pair that ends the level itself
        // comes earlier and stays in the copied text. The original plus four copies give five
        // levels.
        const size_t end = set.rfind("]}");
        const std::string level = set.substr(first, end - first);
        set = set.substr(0, end) + ", " + level + ", " + level + ", " + level + ", " + level + "]}";
        puzzle::LevelsMapLayer* map = puzzle::LevelsMapLayer::create();
        classic::WelcomeScreen::initial_map_layer = map;
        // Keeps the map alive over the frames in which the level reaches it through the static
        // pointer. The release at the end of the loop pairs with it.
        map->retain();
        ArcadeLevelLayer* layer = startLevel(set, 4);
        ASSERT_NE(layer, nullptr);
        settle();
        // The level results are loaded, as in a running game (a raised greatest level keeps the mark).
        puzzle::SharedMembers::getInstance()->levelsDataLoaded = true;
        puzzle::SharedMembers::getInstance()->SetVideoPaywallAdWatched(watched);
        // Offline: no interstitial and no rate-us flow stand before the end popup.
        ZintrelClient::SetHasInternetConnection(false);
        layer->OnGameEnd(true, puzzle::END_REASON_WON);
        settle(2.f);
        ASSERT_TRUE(layer->getEndPopup()->isOpen());
        layer->NextLevelClickedPartTwo(nullptr, TouchType::ENDED);
        settle(1.f);
        // The current level moves on to 5 in both cases; what differs is whether level 5 is
        // started at once or the paywall stands before it.
        EXPECT_EQ(puzzle::LevelsFactory::getInstance()->GetCurrentLevel(), 5);
        // The paywall shows over the level scene and starts the level itself; else level 5 starts.
        BasePopUp* paywall = map->getPaywallPopup();
        // With the video watched there is no paywall and level 5 starts, so the screen count goes
        // from 1 to 2. Otherwise the paywall holds the start back and the count stays 1.
        EXPECT_EQ(paywall != nullptr, !watched);
        if (paywall) {
            EXPECT_EQ(paywall->getParent(), layer);
        }
        // Only a restart counts a new screen.
        EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("unique_screen_id", 0), watched ? 2 : 1);
        // The static pointer is cleared before the scene goes, and the map is released only after
        // it, because the layer may still hold the paywall popup of the map as its child.
        classic::WelcomeScreen::initial_map_layer = nullptr;
        TearDown();
        map->release();
        SetUp();
    }
}

}  // namespace
