#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "app/WelcomeScreen.h"
#include "board/SharedMembers.h"
#include "economy/AdsFixture.h"
#include "engine/base/Clock.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "host/substitute/SubstituteHost.h"
#include "map/LevelsMapLayer.h"
#include "popups/BasePopUp.h"

namespace {

// The map running with its coin-video button, on the real assets, in UTC.
class MonetizingVideosTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        eng::FileUtils::getInstance()->setAssetRoot(BUBBLES_ASSET_DIR);
        eng::UserDefault::getInstance()->setBoolForKey("isTargetedAds", true);  // no consent question
        RoiOrOrg::getInstance()->ChangeUserType(CPI);
        VideoAds::getInstance()->SetVideoAvailable(true);
        map_ = puzzle::LevelsMapLayer::create();
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(map_);
        runScene(scene);
        classic::WelcomeScreen::initial_map_layer = map_;
    }
    void TearDown() override {
        classic::WelcomeScreen::initial_map_layer = nullptr;
        AdsFixture::TearDown();
    }
    eng::MenuItemSprite* item(const char* name) {
        auto* widget = eng::MenuItemSprite::create(eng::Sprite::create(), eng::Sprite::create());
        widget->setName(name);
        map_->addChild(widget);
        return widget;
    }
    std::string lastZone() {
        const auto shows = host().callsTo(kVideos, "Show");
        return shows.empty() ? "" : std::get<std::string>(shows.back().arguments.at(0));
    }
    int coins() { return Wallet::getInstance()->GetCoinsCount(); }
    void finishVideo(bool skipped) { VideoAds::getInstance()->OnVideoFinished(skipped); }

    puzzle::LevelsMapLayer* map_ = nullptr;
};

TEST_F(MonetizingVideosTest, EachButtonAsksForTheZoneOfItsName) {
    const struct {
        const char* name;
        const char* zone;
    } cases[] = {
        {"video", "out_of_moves"},
        {"video_txt", "out_of_moves"},
        {"video_instead_buy_on_oom", "out_of_moves_v2"},
        {"video_pay_wall", "session_paywall"},
        {"watch_btn", "daily_bonus"},
        {"map_video_btn", "daily_map"},
        {"rv_fire_ball_start_game", "rv_fire_ball_start_game"},
        {"level_video_btn", "daily_level"},
        {"watch_boost_btn", "daily_video_popup"},
        {"wingame_video_btn", "default"},  // only a level scene tells won from lost
        {"replay_video_btn", "default"},
        {"something_else", "default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::MenuItemSprite* button = item(c.name);
        Monetizing::getInstance()->ShowVideoClicked(button, eng::ui::Widget::TouchEventType::ENDED);
        EXPECT_EQ(lastZone(), c.zone);
        EXPECT_FALSE(button->isEnabled());  // disabled until its video ends
        const bool paywall = std::string(c.name) == "video_pay_wall";
        EXPECT_EQ(members()->GetVideoPaywallAdWatched(), paywall);
        finishVideo(true);
        EXPECT_FALSE(members()->GetVideoPaywallAdWatched());  // a skipped paywall video clears it
        EXPECT_TRUE(button->isEnabled());
    }
}

// With no video ready the present is given free; its video is then not asked for as well, which
// would pay the present a second time.
TEST_F(MonetizingVideosTest, AFreePresentAsksForNoVideo) {
    VideoAds::getInstance()->SetVideoAvailable(false);
    for (const char* name : {"videoPresentButton", "present_menu"}) {
        Monetizing::getInstance()->ShowVideoClicked(item(name), eng::ui::Widget::TouchEventType::ENDED);
        EXPECT_EQ(callsTo(kVideos, "Show"), 0u) << name;
    }
}

// A press while another video plays asks nothing and leaves its button usable.
TEST_F(MonetizingVideosTest, APressRefusedWhileAVideoPlaysKeepsItsButton) {
    VideoAds::getInstance()->Show(
        "bucket_rv", 5, [] {}, 0);
    eng::MenuItemSprite* button = item("map_video_btn");
    Monetizing::getInstance()->ShowVideoClicked(button, eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(callsTo(kVideos, "Show"), 1u);
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(MonetizingVideosTest, OnlyAnEndedTouchWithAConnectionAsksForAVideo) {
    eng::MenuItemSprite* button = item("map_video_btn");
    Monetizing::getInstance()->ShowVideoClicked(button, eng::ui::Widget::TouchEventType::BEGAN);
    ZintrelClient::SetHasInternetConnection(false);
    Monetizing::getInstance()->ShowVideoClicked(button, eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(callsTo(kVideos, "Show"), 0u);
    EXPECT_TRUE(button->isEnabled());
}

// The map's coin video: paid once a day of the year, the button hidden until the next day.
TEST_F(MonetizingVideosTest, TheMapCoinVideoPaysThreeCoinsOnceADay) {
    eng::Clock::set(1767268800000LL);  // 2026-01-01 12:00 UTC
    Monetizing* money = Monetizing::getInstance();
    money->showDailyMapVideoButton();
    auto* button = dynamic_cast<eng::MenuItemSprite*>(money->getMapVideoButton());
    ASSERT_NE(button, nullptr);
    const int before = coins();
    money->ShowVideoClicked(button, eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(lastZone(), "daily_map");
    finishVideo(false);
    finishVideo(false);  // the report twice pays once
    EXPECT_EQ(coins(), before + 3);
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey("last_map_watched_day", ""), "001");
    EXPECT_FALSE(button->isVisible());

    money->showDailyMapVideoButton();  // the same day
    EXPECT_FALSE(button->isVisible());
    eng::Clock::advance(86400);
    money->showDailyMapVideoButton();
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
}

// The daily popup's watch video: the waiting prize is collected and paid once more.
TEST_F(MonetizingVideosTest, TheDailyBonusVideoCollectsAndPaysThePrizeAgain) {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    members->userGreatestLevel = 5;
    members->checkIfToOpenDailyBonusContinuityOfDays(1);
    members->checkIfToOpenDailyBonusTimeFromLastCollection(static_cast<int>(eng::Clock::now()) - 90000);
    map_->dailyBonusController = 1;
    map_->DailyPopupOpen(map_, true);
    step(60);
    eng::ui::Widget* watch = map_->getDailyPopup()->getChildByName("watch_btn");
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(watch->isVisible());
    const int before = coins();
    map_->ShowVideoClicked(watch, eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(lastZone(), "daily_bonus");
    finishVideo(false);
    step(90);
    EXPECT_EQ(coins(), before + 12);
    EXPECT_FALSE(map_->getDailyPopup()->isOpen());
}

// The host's reports arrive on its own thread: before any request, then twice for one video.
TEST_F(MonetizingVideosTest, ReportsFromTheHostThreadPayOnce) {
    useHostCallbacks(false);
    const char* finished = "Java_com_quorvix_monetization_ads_VideoAds_callBackVideoFinished";
    VideoAds::getInstance()->SetVideoAvailable(false);
    host().sendCallback("Java_com_quorvix_monetization_ads_VideoAds_callBackVideoAvailable", {true});
    host().sendCallback(finished, {int32_t{0}, false});  // before any Show
    deliverHostCallbacks();
    EXPECT_TRUE(VideoAds::getInstance()->canShow(5));
    const int before = coins();
    eng::MenuItemSprite* button = item("map_video_btn");
    Monetizing::getInstance()->ShowVideoClicked(button, eng::ui::Widget::TouchEventType::ENDED);
    host().sendCallback(finished, {int32_t{0}, false});
    host().sendCallback(finished, {int32_t{0}, false});
    deliverHostCallbacks();
    EXPECT_EQ(coins(), before + 3);
}

TEST_F(MonetizingVideosTest, ASkippedOrLateVideoPaysNothing) {
    Monetizing* money = Monetizing::getInstance();
    const int before = coins();
    eng::MenuItemSprite* button = item("map_video_btn");
    money->ShowVideoClicked(button, eng::ui::Widget::TouchEventType::ENDED);
    finishVideo(true);
    EXPECT_EQ(coins(), before);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey("last_map_watched_day", ""), "");

    // The player left the map for a plain screen: the map's reward is not paid.
    money->ShowVideoClicked(button, eng::ui::Widget::TouchEventType::ENDED);
    runScene();
    finishVideo(false);
    EXPECT_EQ(coins(), before);
}

// The pressed button is destroyed before its video ends: nothing is paid or touched.
TEST_F(MonetizingVideosTest, AButtonGoneBeforeItsVideoEndsGetsNothing) {
    const int before = coins();
    eng::MenuItemSprite* button = item("map_video_btn");
    Monetizing::getInstance()->ShowVideoClicked(button, eng::ui::Widget::TouchEventType::ENDED);
    button->removeFromParent();
    step(2);  // the weak references' pass lets it go
    finishVideo(false);
    EXPECT_EQ(coins(), before);
    EXPECT_FALSE(VideoAds::getInstance()->isVideoLoadingInProgress());
}

// The native-ads bridge asks from the host's own thread and is answered at once.
TEST_F(MonetizingVideosTest, TheHostsThreadReadsTheBalanceAndTheLevels) {
    useHostCallbacks(false);
    const auto ask = [this](const char* name) {
        return std::get<int32_t>(
            host().ask(std::string("Java_com_quorvix_monetization_nativeads_NativeCodeBridge_") + name));
    };
    EXPECT_EQ(ask("getCoinsBalance"), 0);  // before the game set it
    Wallet::getInstance()->FoundCoins(12, "coinVideo");
    EXPECT_EQ(ask("getCoinsBalance"), Wallet::getInstance()->GetCoinsCount());
    members()->userGreatestLevel = 6;
    members()->SetUserCurrentLevel(4);  // a progress setter publishes both
    EXPECT_EQ(ask("getMaxLevel"), 7);
    EXPECT_EQ(ask("getCurrentLevel"), 4);
    EXPECT_TRUE(std::get<bool>(
        host().ask("Java_com_quorvix_monetization_nativeads_NativeCodeBridge_canShowInactiveInter")));

    host().sendCallback("Java_plinvaro_zirir_main_PlinvaroOriginal_callBackShareCompleted", {});
    host().deliverCallbacks();  // set on the host's thread, no frame needed
    EXPECT_TRUE(Monetizing::getInstance()->getShareCompletedStatus());
}

TEST_F(MonetizingVideosTest, TheInactiveInterstitialStopsAtTheRunsLimit) {
    host().script(kRemote, "getInactiveUserInter", true);
    host().script(kRemote, "getInactiveUserInterSessionLimit", int32_t{2});
    host().script(kAds, "hasFillForInter", true);
    Monetizing* money = Monetizing::getInstance();
    for (int shown = 0; shown < 2; ++shown) {
        EXPECT_TRUE(money->shouldShowInterstitialWhenUseInActive());
        money->increaseNumOfUserInActiveInter();
    }
    EXPECT_FALSE(money->shouldShowInterstitialWhenUseInActive());
    host().script(kAds, "hasFillForInter", false);
    money->setNumberOfTimesShownRvFromStartGamePopUp(0);
    EXPECT_EQ(callsTo(kAds, "hasFillForInter"), 3u);
}

}  // namespace
