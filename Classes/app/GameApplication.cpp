/*
 * Drives the game's start-up and its moves to and from the background. Launch resets the per-run
 * fields of SharedMembers, prepares services and stored values, then runs the first scene. Going
 * to the background stores a timestamp that the return uses, half a second later, to add to the
 * played time. The return first settles a finished share, then, given a running scene, a visit to
 * the rating page, and finally the map's promotion. Share and rating wait as flags (one in
 * Monetizing, one in the user store) that are cleared once dealt with.
 */
#include "app/GameApplication.h"

#include <cstdlib>

#include "app/BaseMediaPlayer.h"
#include "app/JavaCallbacksExecutor.h"
#include "app/LevelLauncher.h"
#include "app/LogManager.h"
#include "app/SceneLayer.h"
#include "app/SplashScene.h"
#include "app/WelcomeScreen.h"
#include "board/FBUserDefault.h"
#include "board/SharedMembers.h"
#include "economy/Monetizing.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/StorePopupManager.h"
#include "economy/Wallet.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/director/PlatformView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/textures/TextureCache.h"
#include "map/LevelsMapLayer.h"
#include "online/CrossPromotion.h"
#include "online/FireBase.h"
#include "online/GameCenter.h"
#include "online/SPromotionalAd.h"
#include "online/ZintrelClient.h"

namespace {

const char* const kInactiveTag = "quorvix_user_inactive_inter";
const char* const kShareTag = "share_button";

// 1/60 s as a float: 0.016666668.
constexpr float kFrameInterval = 1.0f / 60.0f;

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}

}  // namespace

GameApplication::GameApplication() {
    std::srand(static_cast<unsigned>(eng::Clock::now()));
}

GameApplication::~GameApplication() = default;

bool GameApplication::applicationDidFinishLaunching() {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    members->isNewUser = puzzle::GameCenter::getIfNewUser();
    puzzle::FireBase::getInstance()->crashlyticsLog("GameApplication::applicationDidFinishLaunching start");

    FBUserDefault::getInstance()->setUser(ZintrelClient::getInstance()->GetLastLoggedUser());

    LogManager::getInstance();
    JavaCallbacksExecutor::getInstance()->scheduleUpdates();
    ZintrelClient::getInstance();

    members->levelToOpenOnMap = -1;
    members->firstForeground = true;
    members->rateClickTime = 0;
    members->inLevel = false;

    // The default of true makes this run when the key has never been stored; writing false then
    // keeps later launches out. The timestamp gives the first played-time count a starting point,
    // and the total starts as the text "0".
    if (store()->getBoolForKey("free_boost_popup_day_bool", true)) {
        members->SaveCurrentTimestamp();
        store()->setStringForKey("total_played_time_str", "0");
        store()->setBoolForKey("free_boost_popup_day_bool", false);
    }

    eng::Director* director = eng::Director::getInstance();
    // A view that is already set is kept; one is created only if there is none.
    if (!director->getView())
        director->setView(eng::PlatformView::create(""));
    director->setAnimationInterval(kFrameInterval);

    if (store()->getIntegerForKey("first_time_store_shown", 0) == 0)
        StorePopupManager::getInstance();

    // A store without the key counts from 0, so the first launch stores 1. The flush writes this
    // and the store values set above before a scene runs.
    store()->setIntegerForKey("CurrentSession", store()->getIntegerForKey("CurrentSession", 0) + 1);
    store()->flush();
    Monetizing::getInstance()->setCoinsBalance(Wallet::getInstance()->GetCoinsCount());

    // Read only during launch, so setStartLevel has an effect only when called before it.
    if (startLevel_ > 0) {
        runStartLevel();
    } else {
        director->runWithScene(SplashScene::createScene());
    }
    puzzle::FireBase::getInstance()->crashlyticsLog("GameApplication::applicationDidFinishLaunching end");
    return true;
}

void GameApplication::runStartLevel() {
    eng::Scene* level = LevelLauncher::createLevelScene(startLevel_);
    // A level scene that could not be made falls back to the splash, so the director still gets a
    // first scene.
    eng::Director::getInstance()->runWithScene(level ? level : SplashScene::createScene());
}

void GameApplication::applicationDidEnterBackground() {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    members->SaveCurrentTimestamp();
    eng::TextureCache::getInstance()->removeUnusedTextures();
    eng::Director::getInstance()->stopAnimation();
    BaseMediaPlayer::getInstance()->pauseMusic();
    members->appRunning = false;
    LogManager::LogMessage(kInactiveTag, "C++ app is not running");
}

void GameApplication::applicationWillEnterForeground() {
    handleShareStatus();

    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    LogManager::LogMessage(kInactiveTag, "C++ app is running");
    // Set before the scene test below, so the flag is true again even when no scene is running.
    members->appRunning = true;

    eng::Director* director = eng::Director::getInstance();
    eng::Scene* running = director->getRunningScene();
    if (!running)
        return;

    // The session's start was stored when the game went away, so the time away is counted.
    running->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kPlayedTimeDelay),
         eng::CallFunc::create([] { puzzle::SharedMembers::getInstance()->AddToTotalPlayedTime(); })}));

    handleRateUsReturn();

    director->startAnimation();
    // The switch is tested here because BaseMediaPlayer resumes music without looking at it.
    if (members->GetIfMusic())
        BaseMediaPlayer::getInstance()->resumeMusic();

    if (SceneLayer::runningAs<puzzle::LevelsMapLayer>())
        handleMapForeground();
}

void GameApplication::applicationWillResignActive() {
    BaseMediaPlayer::getInstance()->pauseMusic();
}

void GameApplication::applicationDidBecomeActive() {
    if (puzzle::SharedMembers::getInstance()->GetIfMusic())
        BaseMediaPlayer::getInstance()->resumeMusic();
}

void GameApplication::handleShareStatus() {
    LogManager::LogMessage(kShareTag, "C++ application Did Become Active");
    // With the remote switch off nothing is paid, but the status is kept, so the share can still
    // be paid on a return with the switch on.
    if (!MonetizingRemoteConfig::getInstance()->isShareButtonActiveRC())
        return;
    Monetizing* monetizing = Monetizing::getInstance();
    if (!monetizing->getShareCompletedStatus()) {
        LogManager::LogMessage(kShareTag, "C++ share did not completed");
        return;
    }
    LogManager::LogMessage(kShareTag, "C++ should reward user with coins");
    // The reward waits (the status stays set) until a foreground finds the map with its button.
    puzzle::LevelsMapLayer* map = SceneLayer::runningAs<puzzle::LevelsMapLayer>();
    if (!map) {
        LogManager::LogMessage(kShareTag, "C++ levels map layer is nullptr");
        return;
    }
    eng::Node* button = map->getShareButton();
    if (!button) {
        LogManager::LogMessage(kShareTag, "C++ share button is nullptr");
        return;
    }
    const int coins = MonetizingRemoteConfig::getInstance()->getNumberOfCoinsToRewardShareRC();
    // Nothing paid leaves the share due, as when the map was not showing.
    if (!monetizing->addCoinsForVideo(map, button, coins, "shareButton", 0.f, true))
        return;
    // Cleared only after the coins were paid, so that a share is paid once and a failed payment is
    // tried again on a later return.
    monetizing->setShareCompletedStatus(false);
    store()->setIntegerForKey("num_share_clicks", store()->getIntegerForKey("num_share_clicks", 0) + 1);
    store()->flush();
}

void GameApplication::handleRateUsReturn() {
    if (!store()->getBoolForKey("OnRateClicked", false))
        return;
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    // The limit is inclusive: with a press at second 1000, a return at 1010 clears "rated", and
    // one at 1011 leaves it as it is.
    if (static_cast<long long>(eng::Clock::now()) - members->rateClickTime <= kRateReturnSeconds)
        store()->setBoolForKey("rated", false);
    // Cleared whichever way the test went, so one press is judged once and later returns leave at
    // the first check.
    store()->setBoolForKey("OnRateClicked", false);
    store()->flush();
    members->rateClickTime = 0;
}

void GameApplication::handleMapForeground() {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    // The first return that finds the map only clears the flag below; returns on other scenes do
    // not get here and leave it set.
    if (!members->firstForeground) {
        // Built for its set-up only and dropped unseen.
        classic::WelcomeScreen::createScene(false);
        SPromotionalAd ad;
        CrossPromotion* crossPromotion = CrossPromotion::getInstance();
        if (crossPromotion->gameResumed(false, ad)) {
            members->crossPromotionPending = false;
            // Made and dropped so their textures wait in the cache for the carousel.
            eng::Sprite::create("bg.jpg");
            eng::Sprite::create("cross_maingame_x_kvo.png");
            crossPromotion->startCpCarousel();
        }
    }
    members->firstForeground = false;
}
