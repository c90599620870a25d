/*
 * Drives the application through loading, start-up, going to the background and coming back, and
 * checks what it leaves in the store, the shared members and the host's recorded calls. Tests
 * script the host's answers first, then call the application's entry points by hand and step the
 * director where something happens later. Several singletons cache the store or those answers, so
 * a changed answer or a new process is seen only after they are destroyed. Coming back depends on
 * the running scene: without one most of the work is skipped, and share rewards and the carousel
 * need the levels map.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/BaseMediaPlayer.h"
#include "app/GameApplication.h"
#include "app/LibraryEntry.h"
#include "app/LogManager.h"
#include "app/SceneLayer.h"
#include "app/SplashScene.h"
#include "board/FBUserDefault.h"
#include "board/SharedMembers.h"
#include "economy/Monetizing.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/Wallet.h"
#include "engine/base/Clock.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "host/substitute/SubstituteHost.h"
#include "map/LevelsMapLayer.h"
#include "online/ZintrelClient.h"
#include "support/EngineTest.h"

namespace {

// Host classes by their path: a test scripts the answers of their methods or reads back the calls
// made to them.
const char* const kMain = "plinvaro/zirir/main/PlinvaroOriginal";
const char* const kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";
const char* const kLogger = "com/quorvix/global_module/Logger";
const char* const kCrossPromotion = "com/quorvix/crosspromotion/CrossPromotionBridge";

// Every game singleton that caches the store or the host's answers starts afresh, as in a new
// process.
void forgetServices() {
    LogManager::destroyInstance();
    MonetizingRemoteConfig::destroyInstance();
    Wallet::destroyInstance();
    BaseMediaPlayer::destroyInstance();
    ZintrelClient::destroyInstance();
    FBUserDefault::destroyInstance();
    puzzle::SharedMembers::destroyInstance();
}

class GameApplicationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        forgetServices();
        // forgetServices does not touch Monetizing, so its state is set by hand. A balance of -1
        // makes sure that the 30 coins seen later were put there by start-up.
        Monetizing::getInstance()->setCoinsBalance(-1);
        Monetizing::getInstance()->setShareCompletedStatus(false);
    }
    void TearDown() override {
        // The application is unloaded while the services still exist, and the base fixture is torn
        // down last.
        LibraryEntry::unload();
        forgetServices();
        EngineTest::TearDown();
    }

    static eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
    static puzzle::SharedMembers* members() { return puzzle::SharedMembers::getInstance(); }
    static eng::Director* director() { return eng::Director::getInstance(); }

    // The process ends (the store was flushed) and the library loads again.
    void relaunch() {
        director()->reset();
        forgetServices();
        eng::UserDefault::destroyInstance();
        app = LibraryEntry::onLibraryLoaded();
    }

    // Runs a scene whose layer is `layer`.
    eng::Scene* show(eng::Layer* layer) {
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        return runScene(scene);
    }

    // The host's log lines under `tag` (logging switched on by the test).
    std::vector<std::string> logLines(const std::string& tag) {
        std::vector<std::string> lines;
        for (const auto& call : host().callsTo(kLogger, "logmsgJni")) {
            if (std::get<std::string>(call.arguments.at(0)) == tag)
                lines.push_back(std::get<std::string>(call.arguments.at(1)));
        }
        return lines;
    }

    // This initialiser runs when the fixture is constructed, so the library is loaded before
    // SetUp.
    GameApplication* app = LibraryEntry::onLibraryLoaded();
};

// 42000 ms add 42 to the seed, which is counted in whole seconds. Equal first draws show that
// loading seeded with that value and that nothing drew a number between the seeding and the check.
TEST_F(GameApplicationTest, TheEntryKeepsOneApplicationAndSeedsRandFromTheClock) {
    EXPECT_EQ(eng::Application::getInstance(), app);
    eng::Clock::set(kStartMillis + 42000);
    GameApplication* second = LibraryEntry::onLibraryLoaded();
    EXPECT_EQ(LibraryEntry::getApplication(), second);
    EXPECT_EQ(eng::Application::getInstance(), second);
    const int drawn = std::rand();
    std::srand(static_cast<unsigned>(kStartMillis / 1000 + 42));
    EXPECT_EQ(drawn, std::rand());
}

TEST_F(GameApplicationTest, FirstStartUpWritesTheDefaultsAndHandsOverThirtyCoins) {
    host().script(kMain, "getIfNewUser", true);
    // An interval far from 1/60 s, so that the later check proves start-up sets it.
    director()->setAnimationInterval(0.5f);
    EXPECT_TRUE(app->applicationDidFinishLaunching());

    EXPECT_TRUE(members()->isNewUser);
    // The fallbacks here differ from the expected values (true for false, \"-\" for \"0\"), so a
    // key that was never written fails the check.
    EXPECT_FALSE(store()->getBoolForKey("free_boost_popup_day_bool", true));
    EXPECT_EQ(store()->getStringForKey("total_played_time_str", "-"), "0");
    EXPECT_EQ(store()->getStringForKey("current_session_timestamp_str", "-"),
              std::to_string(kStartMillis / 1000));
    EXPECT_EQ(store()->getIntegerForKey("CurrentSession", 0), 1);
    EXPECT_EQ(Monetizing::getInstance()->getCoinsBalance(), 30);
    EXPECT_EQ(director()->getAnimationInterval(), 0.016666668f);
    EXPECT_NE(director()->getView(), nullptr);

    auto crumbs = host().callsTo(kMain, "crashlyticsLog");
    // Exactly two entries: start-up logs its begin and its end, so a start that breaks off would
    // leave just the first.
    ASSERT_EQ(crumbs.size(), 2u);
    EXPECT_EQ(std::get<std::string>(crumbs[0].arguments.at(0)),
              "GameApplication::applicationDidFinishLaunching start");
    EXPECT_EQ(std::get<std::string>(crumbs[1].arguments.at(0)),
              "GameApplication::applicationDidFinishLaunching end");

    // The splash scene set by start-up is looked up after one step of the director.
    step();
    EXPECT_NE(SceneLayer::runningAs<SplashScene>(), nullptr);
}

// The second start has to find 77 and 55 in the store instead of the first-start values, while the
// session count goes up by one with each start. The third start runs in the same process, without
// relaunch, and still counts.
TEST_F(GameApplicationTest, LaterStartUpsCountTheSessionAndLeaveTheDefaults) {
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    store()->setStringForKey("total_played_time_str", "77");
    store()->setIntegerForKey("coins", 55);
    // Without this the values might exist only in memory, which relaunch throws away.
    store()->flush();

    relaunch();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    EXPECT_FALSE(store()->getBoolForKey("free_boost_popup_day_bool", true));
    EXPECT_EQ(store()->getStringForKey("total_played_time_str", "-"), "77");
    EXPECT_EQ(store()->getIntegerForKey("CurrentSession", 0), 2);
    EXPECT_EQ(Monetizing::getInstance()->getCoinsBalance(), 55);

    // The run-time members start over at every start-up.
    members()->firstForeground = false;
    members()->rateClickTime = 9;
    members()->levelToOpenOnMap = 4;
    members()->inLevel = true;
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    EXPECT_TRUE(members()->firstForeground);
    EXPECT_EQ(members()->rateClickTime, 0);
    EXPECT_EQ(members()->levelToOpenOnMap, -1);
    EXPECT_FALSE(members()->inLevel);
    EXPECT_EQ(store()->getIntegerForKey("CurrentSession", 0), 3);
}

// The name is written to the store in use before any login. After start-up, store() gives that
// user's own store, and the session count there begins at 1.
TEST_F(GameApplicationTest, StartUpWritesIntoTheLastLoggedInUsersStore) {
    store()->setStringForKey("last_logged_user", "1234");
    store()->flush();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    EXPECT_EQ(FBUserDefault::getInstance()->getUserId(), "1234");
    EXPECT_EQ(store()->getStoreName(), FBUserDefault::storeNameForUser("1234"));
    EXPECT_EQ(store()->getIntegerForKey("CurrentSession", 0), 1);
}

// 100 seconds pass between leaving and returning, and they are added as one amount by a delayed
// action. After 29 steps less than 0.5 s has passed and the total is still 0; at 31 steps, the
// starting one included, the 30 frames make up 0.5 s.
TEST_F(GameApplicationTest, ComingBackCountsTheTimeAwayAsPlayedAfterHalfASecond) {
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    step();
    app->applicationDidEnterBackground();
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_FALSE(members()->appRunning);

    eng::Clock::advance(100);
    app->applicationWillEnterForeground();
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_TRUE(members()->appRunning);
    step(29);
    EXPECT_EQ(members()->GetTotalPlayedTime(), 0u);
    step(2);
    EXPECT_EQ(members()->GetTotalPlayedTime(), 100u);
}

// The limit is inclusive: 10 seconds away clears the rating and 11 keeps it. Without a click on
// the rate button the time does not matter. OnRateClicked is cleared in each case, so one click is
// judged once.
TEST_F(GameApplicationTest, ReturningFromTheRatingPageWithinTenSecondsClearsRated) {
    struct Case {
        bool rateClicked;
        long long secondsAway;
        bool ratedAfter;
    };
    for (const Case& c : std::vector<Case>{{true, 10, false}, {true, 11, true}, {false, 3, true}}) {
        SCOPED_TRACE(c.secondsAway);
        // A running scene is needed here, since without one the rate flag is left as it is.
        runScene(eng::Scene::create());
        store()->setBoolForKey("OnRateClicked", c.rateClicked);
        store()->setBoolForKey("rated", true);
        // Both times are in seconds; the click is dated back instead of moving the clock.
        members()->rateClickTime = static_cast<int64_t>(eng::Clock::now()) - c.secondsAway;
        app->applicationWillEnterForeground();
        EXPECT_EQ(store()->getBoolForKey("rated", false), c.ratedAfter);
        EXPECT_FALSE(store()->getBoolForKey("OnRateClicked", true));
        // The click time is reset even when the return came too late; for the case without a click
        // nothing is asserted about it.
        if (c.rateClicked) {
            EXPECT_EQ(members()->rateClickTime, 0);
        }
        // Ends the case's scene so that the next case starts with its own.
        director()->reset();
    }
}

TEST_F(GameApplicationTest, WithoutARunningSceneOnlyTheFlagAndTheShareRewardAreHandled) {
    // The log lines are part of what is checked, so logging has to be on before the application
    // comes back.
    LogManager::getInstance()->SetLogActive(true);
    host().script(kRemote, "isShareButtonActiveRC", true);
    Monetizing::getInstance()->setShareCompletedStatus(true);
    store()->setBoolForKey("OnRateClicked", true);
    // Stopped first, so that the check below shows that returning without a scene does not start
    // the animation again.
    director()->stopAnimation();

    app->applicationWillEnterForeground();
    EXPECT_TRUE(members()->appRunning);
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_TRUE(store()->getBoolForKey("OnRateClicked", false));
    // The remote switch writes its answer under the same tag.
    EXPECT_EQ(logLines("share_button"), (std::vector<std::string>{"C++ application Did Become Active", "true",
                                                                  "C++ should reward user with coins",
                                                                  "C++ levels map layer is nullptr"}));
    EXPECT_TRUE(Monetizing::getInstance()->getShareCompletedStatus());
}

// The reward stays due through two returns, one without a map and one on a map without a share
// button, and is paid on the third. Only then is the share flag cleared and the click counted.
TEST_F(GameApplicationTest, AShareReportedDuringALevelIsPaidOnTheMap) {
    host().script(kRemote, "isShareButtonActiveRC", true);
    host().script(kRemote, "getNumberOfCoinsToRewardShareRC", 7);
    Monetizing::getInstance()->setShareCompletedStatus(true);

    show(eng::Layer::create());  // a level is showing
    app->applicationWillEnterForeground();
    EXPECT_TRUE(Monetizing::getInstance()->getShareCompletedStatus());

    auto* map = puzzle::LevelsMapLayer::create();
    show(map);
    app->applicationWillEnterForeground();  // the map shows no share button yet
    EXPECT_TRUE(Monetizing::getInstance()->getShareCompletedStatus());
    EXPECT_EQ(store()->getIntegerForKey("num_share_clicks", 0), 0);

    // The map's share button is a menu item: coins are paid only at a button or a menu item.
    auto* button = eng::MenuItemSprite::create(eng::Sprite::create(), eng::Sprite::create());
    map->addChild(button);
    map->setShareButton(button);
    // Read just before the payment, so the check holds whatever the wallet starts with.
    const int coins = Wallet::getInstance()->GetCoinsCount();
    app->applicationWillEnterForeground();
    EXPECT_FALSE(Monetizing::getInstance()->getShareCompletedStatus());
    EXPECT_EQ(store()->getIntegerForKey("num_share_clicks", 0), 1);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), coins + 7);

    // The cleared share flag is what stops a second payment; the button is still there.
    app->applicationWillEnterForeground();  // paid once
    EXPECT_EQ(store()->getIntegerForKey("num_share_clicks", 0), 1);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), coins + 7);
}

// A reward that pays nothing (the remote count is not a positive number) is not a share paid: the
// share stays due and no click is counted.
TEST_F(GameApplicationTest, AShareRewardThatPaysNothingStaysDue) {
    host().script(kRemote, "isShareButtonActiveRC", true);
    Monetizing::getInstance()->setShareCompletedStatus(true);
    auto* map = puzzle::LevelsMapLayer::create();
    // The map's share button is a menu item: coins are paid only at a button or a menu item.
    auto* button = eng::MenuItemSprite::create(eng::Sprite::create(), eng::Sprite::create());
    map->addChild(button);
    map->setShareButton(button);
    show(map);
    const int coins = Wallet::getInstance()->GetCoinsCount();
    for (const int reward : {0, -5}) {
        host().script(kRemote, "getNumberOfCoinsToRewardShareRC", reward);
        // The remote configuration keeps the answer it got, so without this the second pass would
        // still see 0 instead of -5.
        MonetizingRemoteConfig::destroyInstance();  // asks the host afresh
        app->applicationWillEnterForeground();
        // The share flag must survive the pass for zero, as the pass for -5 relies on it still
        // being set.
        EXPECT_TRUE(Monetizing::getInstance()->getShareCompletedStatus()) << reward;
        EXPECT_EQ(store()->getIntegerForKey("num_share_clicks", 0), 0) << reward;
        EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), coins) << reward;
    }
}

// Start-up sets firstForeground. The first return on the map uses it up without asking the cross
// promotion service; the next return asks once. A return on another layer changes nothing.
TEST_F(GameApplicationTest, TheCarouselIsAskedForOnlyAfterTheFirstForegroundOnTheMap) {
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    show(eng::Layer::create());
    app->applicationWillEnterForeground();  // not the map: the flag stays
    EXPECT_TRUE(members()->firstForeground);

    show(puzzle::LevelsMapLayer::create());
    app->applicationWillEnterForeground();
    EXPECT_FALSE(members()->firstForeground);
    EXPECT_TRUE(host().callsTo(kCrossPromotion, "gameResumed").empty());

    app->applicationWillEnterForeground();
    // The service is asked, yet no carousel opens: the question and the opening are separate
    // steps.
    EXPECT_EQ(host().callsTo(kCrossPromotion, "gameResumed").size(), 1u);
    // The service has no offer with a picture: no carousel.
    EXPECT_TRUE(host().callsTo(kCrossPromotion, "startCpCarousel").empty());
}

}  // namespace
