/*
 * Drives the loading screen from its first frame to the play button and beyond, and checks the
 * start-up work that hangs on it: offline coins, tickets, the migration of old progress, the
 * consent rules, and the exit and restore popups. The fixture installs a set of three levels and
 * clears the static state that would outlive a test. startLoading() brings the screen up, and
 * stepping frames then moves the loading on until isLoadingFinished(). Other tests call the static
 * functions or createScene() directly and compare the store, the wallet and the consent state.
 */
#include "app/WelcomeScreen.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "app/ClassicDefaultRezedoMenuItem.h"
#include "app/SceneLayer.h"
#include "board/FBUserDefault.h"
#include "board/LevelDataFixture.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "economy/StorePopupManager.h"
#include "economy/Wallet.h"
#include "engine/director/Director.h"
#include "engine/director/PlatformView.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/ProgressTimer.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "host/substitute/SubstituteHost.h"
#include "level/ArcadeLevelLayer.h"
#include "levelset/LevelSetJson.h"
#include "map/LevelsMapLayer.h"
#include "online/ZintrelClient.h"
#include "online/ZintrelTypes.h"
#include "popups/BasePopUp.h"
#include "popups/ErrorPopup.h"
#include "popups/GDPRPopup.h"
#include "popups/PopUpManager.h"
#include "qa/NewQaPopup.h"

namespace {

using classic::WelcomeScreen;

// The consent test scripts this bridge's answers for how often and how soon the popup may return.
const char* const kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";

// Three small levels; level n scores 100, 200, 300 plus 10 x (n - 1) for its stars.
const char* const kThreeLevels = R"({"tag": "TEST", "levels": [
  {"goal_type": 1, "colors": [1, 2, 3], "star_scores": [100, 200, 300], "moves": 10, "rows": 1,
   "cannon_colors": [0, 0], "cells": [{"row": 0, "col": 4, "type": 1}, {"row": 0, "col": 5, "type": 2}]},
  {"goal_type": 1, "colors": [1, 2, 3], "star_scores": [110, 210, 310], "moves": 10, "rows": 1,
   "cannon_colors": [0, 0], "cells": [{"row": 0, "col": 4, "type": 1}, {"row": 0, "col": 5, "type": 2}]},
  {"goal_type": 1, "colors": [1, 2, 3], "star_scores": [120, 220, 320], "moves": 10, "rows": 1,
   "cannon_colors": [0, 0], "cells": [{"row": 0, "col": 4, "type": 1}, {"row": 0, "col": 5, "type": 2}]}]})";

// The loading screen on the built assets, a fresh store and a three-level set.
class WelcomeScreenTest : public LevelDataFixture {
protected:
    void SetUp() override {
        LevelDataFixture::SetUp();
        eng::FileUtils::getInstance()->setAssetRoot(BUBBLES_ASSET_DIR);
        // Runs before the levels are installed, so that no map, popup or wallet of an earlier test
        // is still around.
        forget();
        std::string error;
        const auto set = levelset::LevelSetJson::parse(kThreeLevels, error);
        // A fatal failure in SetUp keeps the test body from running, and the null set is not
        // dereferenced below.
        ASSERT_TRUE(set) << error;
        installLevels(set->levels);
    }
    void TearDown() override {
        // The director's reset drops the scenes before the kept map goes.
        LevelDataFixture::TearDown();
        forget();
    }

    // Resets what lives in statics and singletons and would leak from one test into the next.
    static void forget() {
        // The static pointer owns a reference, so the map is released before the pointer is
        // cleared; clearing it alone would leak the map.
        if (WelcomeScreen::initial_map_layer)
            WelcomeScreen::initial_map_layer->release();
        WelcomeScreen::initial_map_layer = nullptr;
        PopUpManager::destroyInstance();
        Wallet::destroyInstance();
        GDPRPopup::resetForTests();
        StorePopupManager::getInstance()->setRestoreInProgress(false);
        // Tests start offline; the test of the stored location depends on it.
        ZintrelClient::SetHasInternetConnection(false);
        fakeCaliforniaLocation = false;
    }

    static eng::UserDefault* store() { return eng::UserDefault::getInstance(); }

    // Runs the start-up's loading screen.
    WelcomeScreen* startLoading() {
        eng::Scene* scene = runScene(WelcomeScreen::createScene(true));
        return SceneLayer::as<WelcomeScreen>(scene);
    }

    // Steps until the loading has finished (at most `seconds`), noting each target percent.
    std::vector<int> loadToTheEnd(WelcomeScreen* screen, float seconds = 15.f) {
        std::vector<int> targets;
        // The limit is counted in frames, 15 s x 60 = 900 by default, so a loading that hangs
        // fails in the test instead of looping for ever.
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !screen->isLoadingFinished(); ++frame) {
            step();
            // A target is noted when it changes, so the many frames spent on one target leave a
            // single entry.
            if (targets.empty() || targets.back() != screen->getTargetPercent())
                targets.push_back(screen->getTargetPercent());
        }
        return targets;
    }
};

TEST_F(WelcomeScreenTest, TheBarRunsThroughTheStepsAndPlayShowsAtTheEnd) {
    WelcomeScreen* screen = startLoading();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->getPlayButton()->isVisible());
    std::set<std::string> labels;
    std::vector<int> targets;
    for (int frame = 0; frame < 15 * 60 && !screen->isLoadingFinished(); ++frame) {
        step();
        // The label is collected in each frame because the bar counts through values that are no
        // targets, such as 5 and 99. Numbers below ten are padded to two digits.
        labels.insert(screen->getPercentLabel()->getString());
        if (targets.empty() || targets.back() != screen->getTargetPercent())
            targets.push_back(screen->getTargetPercent());
    }
    EXPECT_EQ(targets, (std::vector<int>{0, 6, 11, 33, 44, 55, 66, 77, 88, 100}));
    for (const char* text : {"00%", "05%", "06%", "11%", "33%", "99%", "100%"})
        EXPECT_TRUE(labels.count(text)) << text;
    ASSERT_TRUE(screen->isLoadingFinished());
    EXPECT_EQ(screen->getPercentLabel()->getString(), "100%");
    // At the end the progress bar makes way for the play button.
    EXPECT_FALSE(screen->getChildByTag(WelcomeScreen::kProgressTimerTag)->isVisible());
    EXPECT_TRUE(screen->getPlayButton()->isVisible());
    EXPECT_TRUE(screen->getPlayButton()->isEnabled());
}

TEST_F(WelcomeScreenTest, AMapThatNeverFinishesKeepsTheCheckRunning) {
    // A kept map whose staged build never runs stands for a map that never finishes.
    WelcomeScreen::initial_map_layer = puzzle::LevelsMapLayer::create();
    // create() hands out an object the frame's pool would release, and forget() releases one
    // reference later; this retain provides it.
    WelcomeScreen::initial_map_layer->retain();
    WelcomeScreen* screen = startLoading();
    step(120);
    // The stages are called by hand, so that all the loading work is done and the map is the one
    // thing still missing.
    for (int stage = 3; stage <= 9; ++stage) screen->loadLevelsScoreAndStarsToArrays(stage);
    // Twenty seconds, longer than the limit the other tests allow for a complete loading. The
    // target has reached 100, yet the play button stays hidden as long as checkMapReady() keeps
    // waiting.
    step(20 * 60);
    EXPECT_EQ(screen->getTargetPercent(), 100);
    EXPECT_TRUE(screen->isScheduled(&WelcomeScreen::checkMapReady));
    EXPECT_FALSE(screen->isLoadingFinished());
    EXPECT_FALSE(screen->getPlayButton()->isVisible());
}

TEST_F(WelcomeScreenTest, PlayTakesANewPlayerIntoLevelOneOverTheLoadingScene) {
    WelcomeScreen* screen = startLoading();
    loadToTheEnd(screen);
    eng::Scene* loading = eng::Director::getInstance()->getRunningScene();
    // For a new player the scene of level one is built during the loading, so pressing play merely
    // has to show it.
    eng::Scene* level = screen->getFirstLevelScene();
    ASSERT_NE(SceneLayer::as<puzzle::ArcadeLevelLayer>(level), nullptr);
    ASSERT_NE(WelcomeScreen::initial_map_layer, nullptr);
    screen->puzzleGameButtonClicked(nullptr);
    step(2);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), level);
    EXPECT_EQ(puzzle::LevelsFactory::getInstance()->GetCurrentLevel(), 1);
    // The loading scene waits below; the kept map outlives it all.
    eng::Director::getInstance()->popScene();
    step(2);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), loading);
    EXPECT_GE(WelcomeScreen::initial_map_layer->getReferenceCount(), 1u);
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    // Flag 9 is set on both ways out of the screen, flag 33 on the way to the map but not into
    // level one, as the next test shows.
    EXPECT_TRUE(members->GetFTE(9));
    EXPECT_FALSE(members->GetFTE(33));
    EXPECT_TRUE(store()->getBoolForKey("puzzleModeCliked", false));
}

TEST_F(WelcomeScreenTest, PlayTakesAReturningPlayerToTheMapInPlaceOfTheLoadingScene) {
    // An entry reads level index, stars, score. One passed level makes the player a returning one,
    // and it has to be stored before the loading starts.
    FBUserDefault::getInstance()->setFirstLoadLevelStarsAndScores("level_0_3_300/");
    WelcomeScreen* screen = startLoading();
    loadToTheEnd(screen);
    EXPECT_EQ(screen->getFirstLevelScene(), nullptr);
    screen->puzzleGameButtonClicked(nullptr);
    step(2);
    EXPECT_EQ(SceneLayer::runningAs<puzzle::LevelsMapLayer>(), WelcomeScreen::initial_map_layer);
    // Replaced and not covered, unlike the new player's case, where popScene() brings the loading
    // scene back.
    EXPECT_EQ(WelcomeScreen::instance, nullptr) << "the loading scene was replaced";
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    EXPECT_TRUE(members->GetFTE(9));
    EXPECT_TRUE(members->GetFTE(33));
}

TEST_F(WelcomeScreenTest, OpenedFromANotificationActsAsPressed) {
    // The scripted answer says that a notification opened the game, so the level must start
    // without a click on play.
    host().script("plinvaro/zirir/outsource/notifications/Notifications", "getIfFromNotificationOnce", true);
    WelcomeScreen* screen = startLoading();
    eng::Scene* level = nullptr;
    for (int frame = 0; frame < 15 * 60 && !screen->isLoadingFinished(); ++frame) {
        // The last scene seen is kept, so that the pointer is not lost should the getter return
        // null in a later frame.
        level = screen->getFirstLevelScene() ? screen->getFirstLevelScene() : level;
        step();
    }
    step(2);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), level);
}

TEST_F(WelcomeScreenTest, OfflineCoinsFoldInOnce) {
    struct Case {
        int offline;
        int coins;
    };
    for (const Case c : {Case{0, Wallet::INITIAL_COINS}, Case{5, Wallet::INITIAL_COINS + 5}}) {
        SCOPED_TRACE(c.offline);
        // Without these two keys the store looks as it did before any folding, so the second case
        // starts afresh.
        store()->deleteValueForKey("coins");
        store()->deleteValueForKey("excludeOfflineCoins");
        store()->setIntegerForKey("offline_coins", c.offline);
        WelcomeScreen::createScene(false);
        EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), c.coins);
        // The default of -1 tells a key written as 0 from one that is missing. The true in the
        // next check does the same for the flag.
        EXPECT_EQ(store()->getIntegerForKey("offline_coins", -1), 0);
        EXPECT_FALSE(store()->getBoolForKey("excludeOfflineCoins", true));
        // Once folded, later offline coins wait.
        store()->setIntegerForKey("offline_coins", 7);
        // The flag now stands at false, so the 7 coins are not added by another start.
        WelcomeScreen::createScene(false);
        EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), c.coins);
    }
}

TEST_F(WelcomeScreenTest, TicketsApplyOnlyValuesTheyCanTrust) {
    struct Case {
        std::string key;
        std::string value;
        bool known;
        int coinsAdded;
    };
    const int start = Wallet::getInstance()->GetCoinsCount();
    // The answer tells whether the key is known, not whether the value was used: "add_coins" with
    // "5x" returns true and changes nothing. Refused are negative, zero and empty values, trailing
    // text, a leading plus and a number too large for an int. set_coins can raise the balance but
    // not lower it, and level 4 is beyond the set of three.
    const Case cases[] = {
        {"add_coins", "5", true, 5},
        {"add_coins", "-5", true, 0},
        {"add_coins", "5x", true, 0},
        {"add_coins", "0", true, 0},
        {"add_coins", "", true, 0},
        {"add_coins", "99999999999", true, 0},
        {"set_coins", "10", true, 0},
        {"set_coins", std::to_string(start + 12), true, 12},
        {"set_level_puzzle", "4", true, 0},
        {"set_level_puzzle", "+3", true, 0},
        {"gift", "5", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + c.value);
        // A row that succeeds changes the balance, so each row starts from the same one.
        Wallet::getInstance()->SetCoinsCount(start);
        EXPECT_EQ(WelcomeScreen::ApplyTicket({"id", c.key, c.value}), c.known);
        EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), start + c.coinsAdded);
    }
    // Neither of the two refused level tickets may have left an entry.
    EXPECT_EQ(FBUserDefault::getInstance()->getFirstLoadLevelStarsAndScores(), "");
}

TEST_F(WelcomeScreenTest, ATicketSetsPuzzleLevelsPassedWithTwoStars) {
    // The value is a count of levels, so 3 means the indexes 0 to 2. Two stars give each level's
    // second threshold as its score: 200, 210 and 220.
    EXPECT_TRUE(WelcomeScreen::ApplyTicket({"id", "set_level_puzzle", "3"}));
    EXPECT_EQ(FBUserDefault::getInstance()->getFirstLoadLevelStarsAndScores(),
              "level_0_2_200/level_1_2_210/level_2_2_220/");
}

TEST_F(WelcomeScreenTest, TheMigrationStopsAtTheSetsLevelCount) {
    // The old progress claims 50 levels, far more than the three of the set.
    store()->setIntegerForKey("greatest_level", 50);
    // The old key counts levels from 1 and the new ones from 0, so stars_1 belongs to index 0,
    // while stars_level_1 is already the new entry for the second level.
    store()->setIntegerForKey("stars_1", 3);
    store()->setIntegerForKey("stars_level_1", 2);
    store()->setIntegerForKey("score_level_1", 500);
    puzzle::SharedMembers::getInstance()->SetUserCurrentLevel(2);
    WelcomeScreen::updateUserDefault();
    struct Expected {
        int index;
        int stars;
        int score;
    };
    // Level 1: the old 3 stars; level 2 keeps its better stars and score; level 3: the default 1.
    for (const Expected e : {Expected{0, 3, 300}, Expected{1, 2, 500}, Expected{2, 1, 120}}) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(store()->getIntegerForKey(("stars_level_" + std::to_string(e.index)).c_str(), 0), e.stars);
        EXPECT_EQ(store()->getIntegerForKey(("score_level_" + std::to_string(e.index)).c_str(), 0), e.score);
    }
    // The first index past the set must not be written at all, which the default of -1 shows.
    EXPECT_EQ(store()->getIntegerForKey("stars_level_3", -1), -1);
    // The current level stays as it was set above and is not raised to the old 50.
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetUserCurrentLevel(), 2);
}

// Needs no fixture, since the function decides from its four numbers alone.
TEST(WelcomeScreenConsent, TheTargetedConsentFollowsItsSchedule) {
    struct Case {
        int times;
        int quantity;
        int repeatAfter;
        int session;
        bool due;
    };
    // The consent is due while it was shown fewer than Q times, in session 1 and then every R + 1
    // sessions: with R = 2 these are 1, 4 and 7. R = -1 would make that period zero and INT_MAX
    // would overflow it; with both, session 1 is due and session 2 is not.
    const Case cases[] = {
        {0, 1, 2, 1, true},       {0, 1, 2, 2, false},       {0, 1, 2, 3, false},      {0, 1, 2, 4, true},
        {0, 1, 2, 7, true},       {1, 1, 2, 1, false},       {0, 1, -1, 1, true},      {0, 1, -1, 2, false},
        {0, 1, INT_MAX, 1, true}, {0, 1, INT_MAX, 2, false}, {0, 1, INT_MIN, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.times << " Q " << c.quantity << " R " << c.repeatAfter
                                        << " session " << c.session);
        EXPECT_EQ(WelcomeScreen::targetedConsentDue(c.times, c.quantity, c.repeatAfter, c.session), c.due);
    }
}

TEST_F(WelcomeScreenTest, TheEndOfLoadingAsksForTheConsentThatIsDue) {
    struct Case {
        const char* name;
        int zone;
        bool watched;
        bool watchedNew;
        bool targeted;
        int times;
        int session;
        bool opens;
        bool settlesNew;
    };
    // Outside the zone a single answer settles the matter. Inside, an answer to the older popup is
    // carried over to the new flag without asking again; otherwise the schedule decides, with one
    // showing allowed and two sessions skipped, so session 4 is due and session 2 is not.
    const Case cases[] = {
        {"outside, never answered", 0, false, false, false, 0, 1, true, false},
        {"outside, answered", 0, true, false, false, 0, 1, false, false},
        {"inside, first answered", 1, true, false, false, 0, 1, false, true},
        {"inside, due", 1, false, false, false, 0, 4, true, false},
        {"inside, not this session", 1, false, false, false, 0, 2, false, false},
        {"inside, shown enough", 1, false, false, false, 1, 1, false, false},
        {"inside, targeted", 1, false, true, true, 0, 1, false, false},
    };
    // Scripted once for all rows; the rows vary what the store and the zone say.
    host().script(kRemote, "getGdprPopupsQuantity", 1);
    host().script(kRemote, "getSessionsQuantityBeforeRepeatingGdprPopup", 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GDPRPopup::resetForTests();
        GDPRPopup::userLocatedInGdprZone = c.zone;
        store()->setBoolForKey("if_watched_gdpr", c.watched);
        store()->setBoolForKey("if_watched_gdpr_new", c.watchedNew);
        store()->setBoolForKey("isTargetedAds", c.targeted);
        store()->setIntegerForKey("timesGDPRWatched", c.times);
        store()->setIntegerForKey("CurrentSession", c.session);
        eng::Scene* scene = WelcomeScreen::createScene(false);
        WelcomeScreen* screen = SceneLayer::as<WelcomeScreen>(scene);
        EXPECT_EQ(screen->showTargetedGDPRIfNeeded([] {}), c.opens);
        // The screen reports an open consent for the popup inside the zone only, although the one
        // outside also counts as opened.
        EXPECT_EQ(screen->getGDPROpen(), c.opens && c.zone == 1);
        // The flag may be true because the row set it or because this call settled it; opening the
        // popup alone does not set it.
        EXPECT_EQ(store()->getBoolForKey("if_watched_gdpr_new", false), c.watchedNew || c.settlesNew);
    }
}

TEST_F(WelcomeScreenTest, TheLocationDecidesTheConsentZone) {
    struct Case {
        const char* answer;
        bool fakeCalifornia;
        int zone;
        bool california;
    };
    // The answer lists the country first and then the state. Without a usable answer the player
    // counts as inside the zone, so the consent is asked for when in doubt. The fake California
    // switch overrides even a German answer.
    const Case cases[] = {
        {"[US],[CA],[]", false, 0, true}, {"[US],[NY],[]", false, 0, false},
        {"Error", false, 1, false},       {"", false, 1, false},
        {"[DE],[]", true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        GDPRPopup::resetForTests();
        GDPRPopup* gdpr = GDPRPopup::getInstance();
        gdpr->isUserFromCalifornia = false;
        fakeCaliforniaLocation = c.fakeCalifornia;
        WelcomeScreen::applyGeoAnswer(c.answer);
        EXPECT_EQ(GDPRPopup::userLocatedInGdprZone.load(), c.zone);
        EXPECT_EQ(gdpr->isUserFromCalifornia, c.california);
    }
}

TEST_F(WelcomeScreenTest, OfflineTheStoredLocationDecides) {
    struct Case {
        const char* country;
        const char* state;
        int zone;
        bool california;
    };
    // A stored "error" means the place is unknown, and each unknown part is taken the strict way:
    // an unknown country counts as inside the zone, and an unknown state within the US counts as
    // California.
    for (const Case c :
         {Case{"error", "error", 1, false}, Case{"US", "error", 0, true}, Case{"US", "NY", 0, false}}) {
        SCOPED_TRACE(std::string(c.country) + "/" + c.state);
        GDPRPopup::resetForTests();
        GDPRPopup* gdpr = GDPRPopup::getInstance();
        gdpr->isUserFromCalifornia = false;
        gdpr->setCountry(c.country);
        gdpr->setState(c.state);
        // Creating the start-up scene is enough: with no connection it takes the decision from the
        // stored country and state.
        WelcomeScreen::createScene(true);
        EXPECT_EQ(GDPRPopup::userLocatedInGdprZone.load(), c.zone);
        EXPECT_EQ(gdpr->isUserFromCalifornia, c.california);
    }
}

TEST_F(WelcomeScreenTest, TheBackKeyOpensTheExitPopupOnceAndExitEndsTheGame) {
    WelcomeScreen* screen = startLoading();
    loadToTheEnd(screen);
    screen->onKeyReleased(BasePopUp::kBackKey);
    step(2);
    // The popup needs a pointer check first, as its children are looked up further down.
    BasePopUp* exit = screen->getExitPopup();
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(PopUpManager::getInstance()->GetIsAnyPopupOpened());
    // Not again while a popup is open.
    screen->onKeyReleased(BasePopUp::kBackKey);
    step(2);
    // The same popup is still there, and the queue check below makes sure that the second press
    // did not line up another one to follow it.
    EXPECT_EQ(screen->getExitPopup(), exit);
    EXPECT_TRUE(PopUpManager::getInstance()->queueOf(EWelcomeScreen).size() <= 1);
    // The rating offer shows only after a won last try.
    EXPECT_EQ(exit->getChildByName("rateus_btn")->isVisible(),
              puzzle::SharedMembers::getInstance()->GetDidLastWin());
    screen->exitButtonClicked();
    EXPECT_TRUE(eng::Director::getInstance()->isEnded());
}

TEST_F(WelcomeScreenTest, RestoreAnswersShowTheirPopup) {
    struct Case {
        int product;
        int status;
        bool error;
        bool restorePopup;
        bool succeeded;
    };
    // Just product 24 is handled as the answer to a restore. For it, -1 opens the error popup, 1
    // and 3 open the restore popup with the failed or the succeeded text, and 2 opens neither.
    // Product 23 is ignored even with a status that would mean success.
    const Case cases[] = {
        {24, -1, true, false, false}, {24, 1, false, true, false},  {24, 3, false, true, true},
        {24, 2, false, false, false}, {23, 3, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.product << " " << c.status);
        // A new screen for each row, so that a popup opened by the row before is not found again.
        WelcomeScreen* screen = startLoading();
        StorePopupManager::getInstance()->setRestoreInProgress(true);
        screen->TransactionStatusChanged(c.product, static_cast<ETransactionStatus>(c.status));
        step(2);
        bool error = false;
        // The error popup is looked for among the children by its type, while the restore popup
        // has a getter.
        for (eng::Node* child : screen->getChildren()) error = error || dynamic_cast<ErrorPopup*>(child);
        EXPECT_EQ(error, c.error);
        BasePopUp* restore = screen->getRestorePopup();
        ASSERT_EQ(restore != nullptr, c.restorePopup);
        if (restore) {
            EXPECT_EQ(restore->getChildByName("succeeded_txt")->isVisible(), c.succeeded);
            EXPECT_EQ(restore->getChildByName("failed_txt")->isVisible(), !c.succeeded);
        }
        // An answer for product 24 ends the restore whatever its status; one for another product
        // must leave it running.
        EXPECT_EQ(StorePopupManager::getInstance()->isRestoreInProgress(), c.product != 24);
    }
}

TEST_F(WelcomeScreenTest, ABareScreenSkipsWhatItLacks) {
    ASSERT_EQ(WelcomeScreen::instance, nullptr);
    // With no instance present, getInstance() creates a screen that has neither the scene nor the
    // parts createScene() would give it. The calls below must cope with that and must not report
    // the loading as finished.
    WelcomeScreen* bare = WelcomeScreen::getInstance();
    EXPECT_EQ(WelcomeScreen::getInstance(), bare);
    for (int stage = 3; stage <= 9; ++stage) bare->loadLevelsScoreAndStarsToArrays(stage);
    bare->increaseSyncDataProgreessBar();
    bare->checkMapReady(0.2f);
    bare->LoadingFinished();
    EXPECT_FALSE(bare->isLoadingFinished());
    step(2);
    // Nothing retains the bare screen, so it is destroyed when the frame ends and clears the
    // static pointer. The local pointer must not be used after the step.
    EXPECT_EQ(WelcomeScreen::instance, nullptr) << "the bare screen goes with the frame's pool";
}

}  // namespace
